/*
 * A sliding-tile puzzle in which arrow tiles pass a light from a start cell to an end cell.
 * myStart builds the board, then checkFieldState traces and lights the chain, and checkEndPoint
 * either finishes the panel or accepts touches again. A touch slides a tile into the hole with two
 * tweens; myUpdate waits for both, swaps the cells and traces again. mayPress stays false from the
 * touch to the end of that trace, so moves cannot overlap. For the console, solveMoves searches
 * the same board with chainSolves, whose rules must match checkFieldState.
 */
#include "game/puzzles/DirectionPyatnashkiScript.h"

#include <fmt/format.h>

#include <deque>
#include <unordered_map>

#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PanelUi.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 127;
constexpr int kSlideSound = 132;
constexpr int kLightSound = 356;
constexpr float kSlideTime = 0.3f;
// Caps the number of distinct boards the search remembers, which bounds its memory as well as its
// time.
constexpr int kSolverLimit = 3000000;

// States 0 to 3 point right, down, left and up, with y counting rows downward; 4 is the hole. dx
// and dy both give 0 for the hole, so the chain must never step from it.
int dx(int s) {
    return s == 0 ? 1 : s == 2 ? -1 : 0;
}
int dy(int s) {
    return s == 1 ? 1 : s == 3 ? -1 : 0;
}

// The tiles the chain reaches on a board given as states by row, and whether it ends right.
bool chainSolves(const std::string& b, int w, int h, int sx, int sy, int ex, int ey) {
    // The board is a string of digits in row order, one per cell, so cell (2,1) on a board 4 wide
    // is character 6.
    auto at = [&](int x, int y) { return b[static_cast<std::size_t>(y * w + x)] - '0'; };
    // The chain only begins when the start tile points right, the direction that every stage asks
    // for at its start.
    if (at(sx, sy) != 0) return false;
    std::vector<bool> lit(static_cast<std::size_t>(w * h), false);
    int x = sx, y = sy;
    lit[static_cast<std::size_t>(y * w + x)] = true;
    while (true) {
        const int s = at(x, y), nx = x + dx(s), ny = y + dy(s);
        if (nx < 0 || ny < 0 || nx >= w || ny >= h) break;
        const int n = at(nx, ny);
        if (n == 4 || lit[static_cast<std::size_t>(ny * w + nx)]) break;
        // A neighbour pointing straight back blocks the chain: from a right tile (0) the blocked
        // state is (0 + 2) % 4 = 2, left; from an up tile (3) it is 5 % 4 = 1, down. Sideways and
        // same-way neighbours let it through. Each pass lights a new cell, so the loop ends.
        if ((s + 2) % 4 == n) break;
        lit[static_cast<std::size_t>(ny * w + nx)] = true;
        x = nx;
        y = ny;
    }
    // The end tile must be reached and must also point right. The stages put it in the last
    // column, so such a chain leaves the board there.
    return lit[static_cast<std::size_t>(ey * w + ex)] && at(ex, ey) == 0;
}
}  // namespace

const std::array<DirectionPyatnashkiScript::Stage, 4>& DirectionPyatnashkiScript::stages() {
    using D = direction;
    // Rows are listed top to bottom, so a cell is read as rows[y][x], while start and end are
    // given as x, y. Each board holds exactly one 4, which the slide and the solver both rely on.
    // In the first stage the chain starts at (0,1), passes to (1,1) and stops at the hole in
    // (2,1).
    static const std::array<Stage, 4> s{{
        {{{2, 2, 0, 2}, {0, 0, 4, 3}, {3, 2, 1, 3}, {0, 0, 1, 1}},
         {0, 1, D::right},
         {3, 3, D::right}},
        {{{2, 2, 1, 1, 2}, {1, 0, 2, 0, 1}, {0, 3, 3, 1, 3}, {3, 0, 4, 2, 3}, {0, 1, 2, 0, 3}},
         {0, 2, D::right},
         {4, 2, D::right}},
        {{{3, 0, 2, 1, 1, 0},
          {0, 0, 0, 0, 1, 2},
          {0, 2, 1, 1, 2, 3},
          {1, 1, 2, 0, 4, 1},
          {1, 1, 0, 0, 0, 0},
          {3, 0, 2, 1, 3, 2}},
         {0, 2, D::right},
         {5, 4, D::right}},
        {{{1, 3, 2, 3, 3, 2},
          {0, 3, 0, 3, 3, 0},
          {1, 3, 1, 4, 0, 0},
          {0, 0, 2, 0, 0, 1},
          {2, 3, 3, 0, 1, 2},
          {0, 1, 3, 2, 1, 2}},
         {0, 5, D::right},
         {5, 1, D::right}},
    }};
    return s;
}

// Passes the raw screen position on; fieldPressed converts it to a cell.
void DirectionPyatnashkiPressedField::onPointerDown(eng::PointerEventData& e) {
    if (DirectionPyatnashkiScript* g = gameScript.get()) g->fieldPressed(e.position);
}

void DirectionPyatnashkiItemScript::setActive(int val) {
    IsActive = val != 0;
    panelui::setShown(activeGO.get(), IsActive);
    panelui::setShown(notActiveGO.get(), !IsActive);
}

// Gives the cell's corner, not its centre, so callers add half a step. Local y points up while
// rows count down, hence the minus: with a step of 100, cell (2,1) is at (200, -100).
eng::Vec3 DirectionPyatnashkiScript::cellPos(int x, int y) const {
    return {fieldStep * static_cast<float>(x), -fieldStep * static_cast<float>(y), 0};
}

// fieldState is indexed column first. Its itemInd leads to the tile object, so after a slide the
// items list keeps its order and only the indices trade places.
eng::GameObject* DirectionPyatnashkiScript::itemAt(int x, int y) const {
    const int ind = fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].itemInd;
    return items[static_cast<std::size_t>(ind)].get();
}

bool DirectionPyatnashkiScript::isLit(int x, int y) const {
    eng::GameObject* go = itemAt(x, y);
    auto* s = go ? go->getComponent<DirectionPyatnashkiItemScript>() : nullptr;
    return s && s->IsActive;
}

void DirectionPyatnashkiScript::setLit(int x, int y, bool lit) {
    eng::GameObject* go = itemAt(x, y);
    if (auto* s = go ? go->getComponent<DirectionPyatnashkiItemScript>() : nullptr)
        s->setActive(lit ? 1 : 0);
}

void DirectionPyatnashkiScript::myStart() {
    using namespace panelui;
    SoundManager::PlaySound(kOpenSound);
    // An index outside the stage list falls back to the first stage.
    if (currGameInd < 0 || currGameInd >= static_cast<int>(stages().size())) currGameInd = 0;
    const Stage& st = stages()[static_cast<std::size_t>(currGameInd)];
    startPoint = st.start;
    endPoint = st.end;
    eng::GameObject* cont = itemContainerGO ? itemContainerGO.get() : &gameObject();
    // Everything stands on its cell's centre, half a step in from the cell's corner.
    const eng::Vec3 half(fieldStep * 0.5f, -fieldStep * 0.5f, 0);
    auto place = [&](eng::GameObject* go, eng::Vec3 p) {
        if (go) go->transform().setLocalPosition(p + half);
    };
    // The key stands one cell left of the start and the lock one cell right of the end, both
    // outside the board. In the first stage that is column -1 in row 1 and column 4 in row 3.
    place(startKeyContGO.get(),
          {fieldStep * startPoint.x - fieldStep, -fieldStep * startPoint.y, 0});
    place(lockContGO.get(), {fieldStep * endPoint.x + fieldStep, -fieldStep * endPoint.y, 0});
    setShown(lockClozeGO.get(), true);
    setShown(lockOpenGO.get(), false);

    gameHeight = static_cast<int>(st.rows.size());
    gameWidth = static_cast<int>(st.rows[0].size());
    // The board's background takes the touches; it lies under the tiles.
    eng::GameObject* field =
        element(cont, "field", {fieldStep * gameWidth * 0.5f, -fieldStep * gameHeight * 0.5f},
                {fieldStep * gameWidth + 8, fieldStep * gameHeight + 8});
    image(field, eng::Color(0.05f, 0.04f, 0.03f, 1.0f), true, 12);
    field->addComponent<DirectionPyatnashkiPressedField>()->gameScript = this;
    fieldState.assign(static_cast<std::size_t>(gameWidth),
                      std::vector<fieldItem>(static_cast<std::size_t>(gameHeight)));
    items.assign(static_cast<std::size_t>(gameWidth * gameHeight), {});
    for (int x = 0; x < gameWidth; ++x)
        for (int y = 0; y < gameHeight; ++y) {
            const int s = st.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            auto& f = fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            f.itemState = static_cast<direction>(s);
            // Tile objects are numbered by column, while prevActiveState and the solver's board
            // number cells by row. On the 4 by 4 board cell (2,1) has item 2 * 4 + 1 = 9 but row
            // index 1 * 4 + 2 = 6, so the two must not be mixed.
            f.itemInd = x * gameHeight + y;
            eng::GameObject* tile = element(cont, fmt::format("tile{}_{}", x, y), {0, 0},
                                            {fieldStep - 6, fieldStep - 6});
            tile->transform().setLocalPosition(cellPos(x, y) + half);
            auto* item = tile->addComponent<DirectionPyatnashkiItemScript>();
            // The hole also gets an object and an item script, only without pictures, so a slide
            // can handle it like a tile.
            if (s != 4) {
                // The unturned picture stands for right. Positive angles turn counter-clockwise,
                // so down is -90 and up is 90.
                const float turn = s == 0 ? 0.0f : s == 1 ? -90.0f : s == 2 ? 180.0f : 90.0f;
                for (int lit = 0; lit < 2; ++lit) {
                    eng::GameObject* look = element(tile, lit ? "lit" : "unlit", {0, 0},
                                                    {fieldStep - 6, fieldStep - 6});
                    picture(look, lit ? "arrowTileLit" : "arrowTile", eng::Color(1.0f));
                    look->transform().setLocalEulerAngles({0, 0, turn});
                    (lit ? item->activeGO : item->notActiveGO) = look;
                }
            }
            item->setActive(0);
            items[static_cast<std::size_t>(f.itemInd)] = tile;
        }
    // The first trace lights whatever chain the opening board already has and then enables
    // touches.
    startSequence(checkFieldState());
}

eng::Sequence DirectionPyatnashkiScript::checkFieldState() {
    mayPress = false;
    // The old lights are remembered before being cleared, so tiles that remain in the chain light
    // up again at once and only newly reached ones get the pause and the sound.
    prevActiveState.assign(items.size(), false);
    for (int x = 0; x < gameWidth; ++x)
        for (int y = 0; y < gameHeight; ++y) {
            prevActiveState[static_cast<std::size_t>(y * gameWidth + x)] = isLit(x, y);
            setLit(x, y, false);
        }
    auto state = [&](int x, int y) {
        return static_cast<int>(
            fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].itemState);
    };
    int x = startPoint.x, y = startPoint.y;
    // When a slide has moved the right-pointing tile off the start cell, nothing lights and the
    // end check follows directly.
    if (state(x, y) == static_cast<int>(startPoint.state)) {
        setLit(x, y, true);
        while (true) {
            const int s = state(x, y), nx = x + dx(s), ny = y + dy(s);
            // The three stops, at the edge, at the hole or a lit tile, and at a tile pointing
            // back, are the ones in chainSolves. Changing one without the other would make the
            // solver plan for a different game.
            if (nx < 0 || ny < 0 || nx >= gameWidth || ny >= gameHeight) break;
            const int n = state(nx, ny);
            if (n == static_cast<int>(direction::empty) || isLit(nx, ny)) break;
            if ((s + 2) % 4 == n) break;
            if (!prevActiveState[static_cast<std::size_t>(ny * gameWidth + nx)]) {
                co_await eng::seconds(delayOnActiveItem);
                SoundManager::PlaySound(kLightSound);
            }
            setLit(nx, ny, true);
            x = nx;
            y = ny;
        }
    }
    checkEndPoint();
}

// Runs after each trace. On success mayPress stays false, so the solved board cannot be disturbed
// during the two seconds before it closes; otherwise this is what lets the player move again.
void DirectionPyatnashkiScript::checkEndPoint() {
    const auto& e =
        fieldState[static_cast<std::size_t>(endPoint.x)][static_cast<std::size_t>(endPoint.y)];
    if (isLit(endPoint.x, endPoint.y) && e.itemState == endPoint.state) {
        eng::log::info("!!!!!COMPLETE");
        solvedByRules_ = true;
        callCompleteListeners();
        panelui::setShown(lockClozeGO.get(), false);
        panelui::setShown(lockOpenGO.get(), true);
        clozePanel(2);
        return;
    }
    // The first message means the end tile is lit but points the wrong way, the second that the
    // chain did not reach it.
    eng::log::info(isLit(endPoint.x, endPoint.y) ? "!!!!!PLAY_MORE 2))" : "!!!!!PLAY_MORE ))");
    mayPress = true;
}

void DirectionPyatnashkiScript::fieldPressed(eng::Vec2 pos) {
    if (!mayPress) return;
    eng::log::info("fieldPressed");
    const auto* rt =
        itemContainerGO ? itemContainerGO->getComponent<eng::RectTransform>() : nullptr;
    if (!rt) return;
    const auto local = rt->screenToLocal(pos);
    if (!local) return;
    // Turns the point in the container into a cell: with a step of 100, local (250, -130) gives x
    // 2 and y 1. The sign of y is flipped because rows run downward.
    const int x = static_cast<int>(local->x / fieldStep),
              y = static_cast<int>(-local->y / fieldStep);
    if (x < 0 || y < 0 || x >= gameWidth || y >= gameHeight) return;
    auto stateAt = [&](int cx, int cy) {
        return fieldState[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)].itemState;
    };
    if (stateAt(x, y) == direction::empty) return;
    // Only the four direct neighbours count, so a tile moves when the hole is beside it and other
    // touches do nothing. With a single hole at most one neighbour matches.
    const int around[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
    for (const auto& n : around) {
        if (n[0] < 0 || n[1] < 0 || n[0] >= gameWidth || n[1] >= gameHeight) continue;
        if (stateAt(n[0], n[1]) != direction::empty) continue;
        mayPress = false;
        SoundManager::PlaySound(kSlideSound);
        // The two cells are kept for myUpdate, since fieldState still shows the old board while
        // the tiles slide.
        pressedX_ = x;
        pressedY_ = y;
        holeX_ = n[0];
        holeY_ = n[1];
        eng::GameObject* tile = itemAt(x, y);
        eng::GameObject* hole = itemAt(n[0], n[1]);
        const eng::Vec3 a = tile->transform().localPosition(),
                        b = hole->transform().localPosition();
        complete1 = complete2 = false;
        waitCompleteMove = true;
        eng::Ref<eng::GameObject> tr(tile), hr(hole);
        eng::Tweens::start(
            "MoveItem", tile, a, b, kSlideTime, eng::Ease::Linear,
            [tr](const eng::Vec3& v) {
                if (eng::GameObject* g = tr.get()) g->transform().setLocalPosition(v);
            },
            [this] { complete1 = true; });
        // The hole's object travels the opposite way, so its position is right when it serves as
        // the target of the next slide.
        eng::Tweens::start(
            "MoveItem1", hole, b, a, kSlideTime, eng::Ease::Linear,
            [hr](const eng::Vec3& v) {
                if (eng::GameObject* g = hr.get()) g->transform().setLocalPosition(v);
            },
            [this] { complete2 = true; });
        return;
    }
}

// Acts once per slide, when both tweens have reported their end; clearing waitCompleteMove stops
// it from swapping the cells back on the next frame.
void DirectionPyatnashkiScript::myUpdate() {
    if (!waitCompleteMove || !complete1 || !complete2) return;
    waitCompleteMove = false;
    eng::log::info("completeMOVE");
    auto& a = fieldState[static_cast<std::size_t>(pressedX_)][static_cast<std::size_t>(pressedY_)];
    auto& b = fieldState[static_cast<std::size_t>(holeX_)][static_cast<std::size_t>(holeY_)];
    // State and item index move together, so itemAt still finds the object that now stands on each
    // cell.
    std::swap(a, b);
    startSequence(checkFieldState());
}

// Writes one letter per cell, row by row, in lower case when lit and with an underscore for the
// hole. The first stage after its opening trace reads "stage 0 board LLRL rr_U ULDU RRDD".
std::string DirectionPyatnashkiScript::panelState() const {
    std::string s = fmt::format("stage {} board", currGameInd);
    const char* glyph = "RDLU_";
    for (int y = 0; y < gameHeight; ++y) {
        s += " ";
        for (int x = 0; x < gameWidth; ++x) {
            const int st = static_cast<int>(
                fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)].itemState);
            s += isLit(x, y) ? static_cast<char>(glyph[st] + ('a' - 'A')) : glyph[st];
        }
    }
    return solvedByRules_ ? s + " solved" : s;
}

std::optional<eng::Vec2> DirectionPyatnashkiScript::elementPoint(int i) const {
    if (i < 0 || i >= gameWidth * gameHeight) return std::nullopt;
    // Elements are numbered by row, the same way as the touches solveMoves returns: on a board 4
    // wide, element 6 is cell (2,1).
    const int x = i % gameWidth, y = i / gameWidth;
    const eng::GameObject* cont = itemContainerGO.get();
    if (!cont) return std::nullopt;
    const eng::Vec3 local = cellPos(x, y) + eng::Vec3(fieldStep * 0.5f, -fieldStep * 0.5f, 0);
    const eng::Vec3 world = cont->transform().transformPoint(local);
    const eng::Vec3 inRoot = gameObject().transform().inverseTransformPoint(world);
    return eng::Vec2(inRoot.x, inRoot.y);
}

std::vector<PanelMove> DirectionPyatnashkiScript::solveMoves() const {
    // Breadth-first over the hole's moves until the chain runs into the lock; the plan is kept
    // so that each following move is a look-up.
    std::string board;
    for (int y = 0; y < gameHeight; ++y)
        for (int x = 0; x < gameWidth; ++x)
            board += static_cast<char>(
                '0' + static_cast<int>(
                          fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]
                              .itemState));
    const int w = gameWidth, h = gameHeight;
    auto solvedBoard = [&](const std::string& b) {
        return chainSolves(b, w, h, startPoint.x, startPoint.y, endPoint.x, endPoint.y);
    };
    // A solved board returns an empty list before any look-up, which is why the goal board needs
    // no entry in the plan.
    if (solvedBoard(board)) return {};
    if (!plan_.count(board)) {
        // Also serves as the visited set. The second value is the cell touched to reach the board,
        // with -1 for the board the search starts from.
        std::unordered_map<std::string, std::pair<std::string, int>>
            from;  // board -> (prev, touched)
        from.emplace(board, std::make_pair(std::string(), -1));
        std::deque<std::string> queue{board};
        std::string goal;
        while (!queue.empty() && goal.empty() && static_cast<int>(from.size()) < kSolverLimit) {
            const std::string b = queue.front();
            queue.pop_front();
            const int hole = static_cast<int>(b.find('4'));
            const int hx = hole % w, hy = hole / w;
            const int around[4][2] = {{hx + 1, hy}, {hx - 1, hy}, {hx, hy + 1}, {hx, hy - 1}};
            for (const auto& n : around) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
                const int c = n[1] * w + n[0];
                std::string t = b;
                // Touching the neighbour of the hole swaps their two characters, which is exactly
                // what one slide does to the real board.
                std::swap(t[static_cast<std::size_t>(c)], t[static_cast<std::size_t>(hole)]);
                if (from.count(t)) continue;
                from.emplace(t, std::make_pair(b, c));
                // Boards are tested when first reached; as the search goes level by level, the
                // first solved one needs the fewest touches.
                if (solvedBoard(t)) {
                    goal = t;
                    break;
                }
                queue.push_back(std::move(t));
            }
        }
        // Reached when no solution exists or the board limit was hit; the caller gets the same
        // empty list as for a solved board.
        if (goal.empty()) return {};
        std::vector<std::pair<std::string, int>> steps;  // board before each touch, the touch
        // Walks back from the goal to the current board, so the steps come out last touch first.
        // Their order does not matter, because each is stored under the board it applies to.
        for (std::string at = goal; at != board;) {
            const auto& f = from.at(at);
            steps.emplace_back(f.first, f.second);
            at = f.first;
        }
        // Keeps one touch for every board along the path. After the console plays it, the next
        // call finds the resulting board here; a board off the path starts a new search.
        for (std::size_t i = 0; i < steps.size(); ++i) plan_[steps[i].first] = {steps[i].second};
    }
    const auto& p = plan_.at(board);
    // Only the next touch is returned, with a zero offset, which makes it a tap. The caller asks
    // again once the slide and the trace are over.
    return {{p.front(), {0, 0}}};
}

}  // namespace gh
