/*
 * Runs a sliding-tile puzzle on a graph of cells with one hole, where a tile moves only along a
 * link into the hole. A constructor supplies the links and targets; myStart then builds the scene
 * objects, scrambles them and records the cells the hole passes through. A touch goes through
 * buttonPressed to a tween, and slideDone commits the move and checks for the solution.
 * currPosition (tile number by cell), items (tile object by cell) and holeTrail_ describe one
 * arrangement, so a move must update all three.
 */
#include "game/puzzles/PanelPyatnashkiScript.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/props/ChekIsCompleteScript.h"
#include "game/puzzles/PanelUi.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 127;
constexpr int kSlideSound = 132;
constexpr int kNoSlideSound = 133;
constexpr int kBoardSound = 190;
// A random scramble that happens to end solved goes on walking, at most this many times over.
constexpr int kMaxScrambleRounds = 20;
}  // namespace

// Tiles are numbered by home cell, and the last number, emptyPos, stands for the hole: it is a
// value to look for in currPosition, not the hole's present cell. Four cells give {0, 1, 2, 3}
// with 3 as the hole. The links must name each pair from both ends, or a slide could not be
// undone.
PanelPyatnashkiScript::PanelPyatnashkiScript(Board b) : board_(std::move(b)) {
    const int n = static_cast<int>(board_.links.size());
    for (int c = 0; c < n; ++c) targetPosition.push_back(c);
    // With no second target the first is used twice, so solvedArrangement needs no special case.
    targetPosition1 = board_.targetPosition1.empty() ? targetPosition : board_.targetPosition1;
    currPosition = targetPosition;
    emptyPos = n - 1;
}

ChekIsCompleteScript* PanelPyatnashkiScript::indicator() const {
    return chekIsCopmleteGO ? chekIsCopmleteGO->getComponent<ChekIsCompleteScript>() : nullptr;
}

// A cell without a given position falls on a row with cellSize spacing: cell 3 lies at x = 3 *
// cellSize.
eng::Vec2 PanelPyatnashkiScript::cellPos(int c) const {
    return c < static_cast<int>(cellPositions.size()) ? cellPositions[static_cast<std::size_t>(c)]
                                                      : eng::Vec2(cellSize * c, 0);
}

void PanelPyatnashkiScript::build() {
    using namespace panelui;
    eng::GameObject* cont = boardContainerGO ? boardContainerGO.get() : &gameObject();
    const int n = static_cast<int>(board_.links.size());
    // The links as grooves between the cells, so a board that is not a grid still reads.
    for (int a = 0; a < n; ++a)
        for (int b : board_.links[static_cast<std::size_t>(a)]) {
            // Both cells list their link; drawing it only from the lower one gives one groove
            // instead of two.
            if (b < a) continue;
            const eng::Vec2 pa = cellPos(a), pb = cellPos(b), d = pb - pa;
            // The groove is centred between the cells, as long as their distance, and turned to
            // the link's angle in degrees: cells at (0, 0) and (0, 100) give length 100 and 90
            // degrees.
            eng::GameObject* g =
                element(cont, "link", (pa + pb) * 0.5f, {glm::length(d), cellSize * 0.22f});
            image(g, eng::Color(0.3f, 0.23f, 0.15f, 1.0f), false, 6);
            g->transform().setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 180.0f / 3.14159265f});
        }
    // Each cell shows, dimly, the number of the tile that belongs there.
    for (int c = 0; c < n; ++c) {
        eng::GameObject* cell =
            element(cont, "cell" + std::to_string(c), cellPos(c), {cellSize + 8, cellSize + 8});
        image(cell, eng::Color(0.05f, 0.04f, 0.03f, 1.0f), true, 14);
        eng::GameObject* home = element(cell, "home", {0, 0}, {cellSize, cellSize});
        label(home, c == emptyPos ? "" : std::to_string(c + 1), static_cast<int>(cellSize * 0.4f),
              eng::Color(0.42f, 0.33f, 0.22f, 1.0f));
        // The button belongs to the cell, which stays put, so c remains right whichever tile lies
        // there.
        button(cell, [this, c] { buttonPressed(c); });
        buttons.emplace_back(cell);
    }
    // Indexed by cell, not by tile number; the hole's entry stays empty.
    items.assign(static_cast<std::size_t>(n), {});
    for (int c = 0; c < n; ++c) {
        if (c == emptyPos) continue;
        eng::GameObject* tile =
            element(cont, "tile" + std::to_string(c), cellPos(c), {cellSize, cellSize});
        picture(tile, "tile", eng::Color(1.0f), false);
        eng::GameObject* num = element(tile, "number", {0, 0}, {cellSize, cellSize});
        label(num, std::to_string(c + 1), static_cast<int>(cellSize * 0.46f), kInk);
        items[static_cast<std::size_t>(c)] = tile;
    }
}

void PanelPyatnashkiScript::myStart() {
    SoundManager::PlaySound(kOpenSound);
    if (board_.lockBoard)
        if (auto* c = indicator()) c->setCloze();
    // Both steps come before the scramble: scrambleTry reads links and moves the tile objects that
    // build creates.
    links = board_.links;
    build();
    // The trail starts at the hole's home cell, and its last entry is the cell the hole is in now.
    holeTrail_ = {emptyPos};
    const int n = static_cast<int>(links.size());
    const int picks = board_.pickCount > 0 ? board_.pickCount : n - 1;
    // A fixed list is played as it stands, with no check for a solved result.
    if (!board_.startmix.empty()) {
        for (int c : board_.startmix) scrambleTry(c);
    } else {
        for (int round = 0; round < kMaxScrambleRounds; ++round) {
            // A draw that names the hole or a cell not linked to it does nothing, so tries counts
            // attempts, not slides. Without pickCount the upper bound is n - 2, for example 2 on a
            // four-cell board, which leaves the last cell out.
            for (int t = 0; t < board_.tries; ++t) scrambleTry(eng::Random::range(0, picks - 1));
            if (!solvedArrangement()) break;
        }
    }
}

// Takes the cell the hole has just reached. With the trail 5, 3, 0 a return to 3 drops the 0 and
// leaves 5, 3. Only such an immediate step back cancels; a walk round a ring stays recorded step
// by step.
void PanelPyatnashkiScript::noteHole(int cell) {
    // Back and forth cancels out, so the trail stays the shortest undo of the walk.
    if (holeTrail_.size() >= 2 && holeTrail_[holeTrail_.size() - 2] == cell)
        holeTrail_.pop_back();
    else
        holeTrail_.push_back(cell);
}

void PanelPyatnashkiScript::placeTile(int cell, eng::GameObject* tile) const {
    if (tile) tile->transform().setLocalPosition({cellPos(cell).x, cellPos(cell).y, 0});
}

// Slides the tile of cell c into the hole at once, without tween, sound or completion check.
// Nothing happens when c is out of range, is the hole itself or has no link to it.
void PanelPyatnashkiScript::scrambleTry(int c) {
    if (c < 0 || c >= static_cast<int>(links.size())) return;
    if (currPosition[static_cast<std::size_t>(c)] == emptyPos) return;
    for (int n : links[static_cast<std::size_t>(c)]) {
        if (currPosition[static_cast<std::size_t>(n)] != emptyPos) continue;
        eng::GameObject* tile = items[static_cast<std::size_t>(c)].get();
        placeTile(n, tile);
        // The tile number must reach n before c is marked as the hole, or it would be lost.
        currPosition[static_cast<std::size_t>(n)] = currPosition[static_cast<std::size_t>(c)];
        currPosition[static_cast<std::size_t>(c)] = emptyPos;
        items[static_cast<std::size_t>(n)] = tile;
        items[static_cast<std::size_t>(c)] = {};
        noteHole(c);
        return;
    }
}

// Whole arrangements are compared, so the hole has to be in its target cell too.
bool PanelPyatnashkiScript::solvedArrangement() const {
    return currPosition == targetPosition || currPosition == targetPosition1;
}

void PanelPyatnashkiScript::buttonPressed(int k) {
    // Logged ahead of the checks, so touches that are then ignored appear as well.
    if (board_.logTouches) eng::log::info("{}", k);
    if (!canMove || isCompleteMiniGame) return;
    if (k < 0 || k >= static_cast<int>(links.size())) return;
    if (currPosition[static_cast<std::size_t>(k)] == emptyPos) return;
    wasMove = false;
    for (int n : links[static_cast<std::size_t>(k)]) {
        if (currPosition[static_cast<std::size_t>(n)] != emptyPos) continue;
        wasMove = true;
        // currPosition and items keep the old arrangement until slideDone, so further touches are
        // refused while the tile travels.
        canMove = false;
        eng::GameObject* tile = items[static_cast<std::size_t>(k)].get();
        const eng::Vec2 from = cellPos(k), to = cellPos(n);
        eng::Ref<eng::GameObject> ref(tile);
        // The tween is tied to the tile, or to the panel when the cell has no tile object, so
        // slideDone can still advance the arrangement.
        eng::Tweens::start(
            "MoveItem", tile ? static_cast<eng::Object*>(tile) : static_cast<eng::Object*>(this),
            {from.x, from.y, 0}, {to.x, to.y, 0}, slideTime, eng::Ease::Linear,
            [ref](const eng::Vec3& v) {
                if (eng::GameObject* g = ref.get()) g->transform().setLocalPosition(v);
            },
            [this, k, n] { slideDone(k, n); });
        break;
    }
    // Boards with lockBoard tell a slide from a blocked tile by sound; the others play one sound
    // for both. Touches on the hole or during a slide have already returned and stay silent.
    if (board_.lockBoard)
        SoundManager::PlaySound(wasMove ? kSlideSound : kNoSlideSound);
    else
        SoundManager::PlaySound(kBoardSound);
}

void PanelPyatnashkiScript::slideDone(int k, int n) {
    currPosition[static_cast<std::size_t>(n)] = currPosition[static_cast<std::size_t>(k)];
    currPosition[static_cast<std::size_t>(k)] = emptyPos;
    items[static_cast<std::size_t>(n)] = items[static_cast<std::size_t>(k)];
    items[static_cast<std::size_t>(k)] = {};
    noteHole(k);
    // Touches open again even on the solving move; from then on isCompleteMiniGame is what can
    // turn them away.
    canMove = true;
    complete = solvedArrangement();
    chekIsCompleteMiniGame();
}

void PanelPyatnashkiScript::chekIsCompleteMiniGame() {
    if (!complete || isCompleteMiniGame) return;
    // The close delay is 1 and no success sound is asked for; the indicator may be null even on a
    // lockBoard board.
    completeMiniGame(1, 0, board_.lockBoard ? indicator() : nullptr);
}

// Tiles are written from 1 in cell order: a solved four-cell board gives "tiles 1 2 3 _", and
// touching cell 1 then gives "tiles 1 _ 3 2".
std::string PanelPyatnashkiScript::panelState() const {
    std::string s = "tiles";
    for (int t : currPosition) s += t == emptyPos ? " _" : " " + std::to_string(t + 1);
    return s;
}

// The index is a cell, because build adds the buttons in cell order; before build there is no
// point to give.
std::optional<eng::Vec2> PanelPyatnashkiScript::elementPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(buttons.size())) return std::nullopt;
    return pointOf(buttons[static_cast<std::size_t>(i)].get());
}

// Gives one tap at a time. With the trail 5, 3, 0 the hole is in 0; tapping 3 slides its tile
// there, and noteHole shortens the trail to 5, 3. The player's own slides are on the trail too, so
// this also works in mid-game.
std::vector<PanelMove> PanelPyatnashkiScript::solveMoves() const {
    // Walk the hole back along its trail: each step is a tile slid back where it came from.
    if (holeTrail_.size() < 2 || solvedArrangement()) return {};
    return {{holeTrail_[holeTrail_.size() - 2], {0, 0}}};
}

// ---- the ten boards

PanelGetHealthScript_1::PanelGetHealthScript_1()
    : PanelPyatnashkiScript(
          {.links = {{1, 2}, {0, 3}, {0, 3}, {1, 2}}, .tries = 200, .logTouches = false}) {}
// Cells 0 and 2 each link to 1, 3 and 4, which have no links among themselves, so every slide
// starts or ends in 0 or 2.
PanelGetHealthScript_2::PanelGetHealthScript_2()
    : PanelPyatnashkiScript({.links = {{1, 3, 4}, {0, 2}, {1, 4, 3}, {0, 2}, {0, 2}},
                             .tries = 200,
                             .logTouches = false}) {}
// Each of the 29 listed cells is linked to the hole when its turn comes, so every entry slides a
// tile: the hole goes from 5 to 3, 0, 1 and on, ending in cell 1.
PanelGetHealthScript_3::PanelGetHealthScript_3()
    : PanelPyatnashkiScript({.links = {{1, 3}, {0, 2, 5}, {1, 4}, {0, 5}, {5, 2}, {3, 1, 4}},
                             .startmix = {3, 0, 1, 5, 4, 2, 1, 5, 4, 2, 1, 5, 3, 0, 1,
                                          2, 4, 5, 3, 0, 1, 5, 3, 0, 1, 5, 4, 2, 1}}) {}
// The second target also accepts the tiles shown as 4 and 5 in each other's cells.
PanelGetHealthScript_4::PanelGetHealthScript_4()
    : PanelPyatnashkiScript(
          {.links = {{1, 5, 3}, {0, 2}, {1, 5, 4}, {0, 5, 4}, {3, 5, 2}, {0, 2, 3, 4}},
           .targetPosition1 = {0, 1, 2, 4, 3, 5},
           .tries = 300}) {}
PanelGetHealthScript_5::PanelGetHealthScript_5()
    : PanelPyatnashkiScript(
          {.links =
               {{1, 3}, {0, 2, 4}, {1, 5, 3}, {0, 2, 6}, {1, 5, 7}, {4, 2, 6}, {7, 5, 3}, {4, 6}},
           .tries = 600}) {}
PanelGetHealthScript_6::PanelGetHealthScript_6()
    : PanelPyatnashkiScript(
          {.links = {{1, 4}, {0, 3, 2}, {1, 5}, {1, 4, 5}, {0, 3, 6}, {6, 3, 2}, {4, 5}},
           .tries = 600}) {}
PanelGetHealthScript_7::PanelGetHealthScript_7()
    : PanelPyatnashkiScript({.links = {{1, 3},
                                       {0, 2, 4},
                                       {1, 3, 5},
                                       {0, 2, 6},
                                       {1, 7},
                                       {2, 7, 8},
                                       {3, 8},
                                       {4, 5, 9},
                                       {6, 5, 9},
                                       {7, 8}},
                             .tries = 600}) {}
// The links form a grid of three rows of four: cell 5 reaches 4 and 6 in its row, 1 and 9 across
// rows.
PanelGetHealthScript_8::PanelGetHealthScript_8()
    : PanelPyatnashkiScript({.links = {{1, 4},
                                       {0, 5, 2},
                                       {1, 6, 3},
                                       {2, 7},
                                       {0, 5, 8},
                                       {1, 6, 9, 4},
                                       {2, 7, 10, 5},
                                       {3, 11, 6},
                                       {4, 9},
                                       {8, 5, 10},
                                       {9, 6, 11},
                                       {10, 7}},
                             .tries = 600}) {}
// Cells 2 to 4 and 5 to 7 are two rows joined by 2-5, 3-6 and 4-7; cells 0 and 1 extend the first,
// cell 8 the second.
PanelGetHealthScript_9::PanelGetHealthScript_9()
    : PanelPyatnashkiScript({.links = {{2, 1},
                                       {0, 4},
                                       {0, 3, 5},
                                       {2, 6, 4},
                                       {1, 3, 7},
                                       {2, 6, 8},
                                       {5, 3, 7},
                                       {4, 6, 8},
                                       {7, 5}},
                             .tries = 600}) {}
// The links are not a plain row-by-row grid: 0, 3 and 6 form a triangle, as do 2, 5 and 7. The
// second target accepts the tiles shown as 7 and 8 swapped.
PanelPtatnashki3x3Script::PanelPtatnashki3x3Script()
    : PanelPyatnashkiScript({.links = {{1, 6, 3},
                                       {0, 2},
                                       {1, 7, 5},
                                       {0, 6, 4},
                                       {3, 5, 8},
                                       {4, 7, 2},
                                       {0, 3, 8},
                                       {8, 2, 5},
                                       {6, 7, 4}},
                             .targetPosition1 = {0, 1, 2, 3, 4, 5, 7, 6, 8},
                             .tries = 200,
                             .pickCount = 8,
                             .lockBoard = true,
                             .logTouches = false}) {}

}  // namespace gh
