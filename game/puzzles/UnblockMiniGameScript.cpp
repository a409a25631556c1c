/*
 * Runs the sliding block puzzle: myStart loads a level and builds board and blocks, the pointer
 * methods slide one block at a time, and checkField records which cells are taken and detects the
 * win. A block is known by its index in `items`, which the pointer component, the target and the
 * solver share. Cells count from the top left with y downwards, while pictures use y upwards,
 * hence the minus signs between them. Borders for a drag are worked out once on pointer down from
 * `fieldState`, so checkField must run after each change of a block's cell.
 */
#include "game/puzzles/UnblockMiniGameScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzles/PanelUi.h"
#include "game/puzzles/UnblockItemScript.h"
#include "game/puzzles/UnblockSolver.h"
#include "game/sound/SoundManager.h"

namespace gh {

namespace {
constexpr int kOpenSound = 127;
constexpr int kGrabSound = 133;
constexpr int kCellClick = 356;
constexpr int kSuccessSound = 139;
constexpr float kGap = 6;  // between neighbouring blocks' pictures

// Builds the picture's name from role, direction and length: code 5 for the target gives
// "targetH3", code 1 for another block gives "blockV2".
std::string pictureName(int code, bool target) {
    const bool vertical = UnblockMiniGameDataItem::isVertical(code);
    return fmt::format("{}{}{}", target ? "target" : "block", vertical ? "V" : "H",
                       UnblockMiniGameDataItem::lengthOf(code));
}
}  // namespace

void UnblockMiniGameScript::myStart() {
    SoundManager::PlaySound(kOpenSound);
    // A list that is already present is kept; otherwise it comes from the content path in `data`.
    // Without one, no board is built.
    if (!levels_) levels_ = UnblockMiniGameData::load(data);
    if (!levels_) return;
    if (currGameInd < 0 || currGameInd >= static_cast<int>(levels_->states.size())) {
        eng::log::error("unblock level {} does not exist ({} levels); level 0 instead", currGameInd,
                        levels_->states.size());
        currGameInd = 0;
    }
    const UnblockMiniGameDataItem& level = levels_->states[static_cast<std::size_t>(currGameInd)];
    gameWidth = level.gameWidth;
    gameHeight = level.gameHeight;
    // Indexed [x][y], column first, unlike levelData, which runs row by row.
    fieldState.assign(static_cast<std::size_t>(gameWidth),
                      std::vector<int>(static_cast<std::size_t>(gameHeight), 0));
    finishPointX = level.finishX;
    finishPointY = level.finishY;
    // Uses the sizes and the exit cell set just above.
    buildBoard();

    itemCount = static_cast<int>(
        std::count_if(level.levelData.begin(), level.levelData.end(), [](int c) { return c; }));
    eng::log::info("itemCount {}", itemCount);
    for (std::size_t i = 0; i < level.levelData.size(); ++i) {
        const int code = level.levelData[i];
        if (!code) continue;
        eng::log::info("itemsCounter {}", code);
        // Turns the list index back into a cell: with a width of 6, index 14 is x 2, y 2.
        const int x = static_cast<int>(i) % gameWidth, y = static_cast<int>(i) / gameWidth;
        const bool target = x == level.targetItemX && y == level.targetItemY;
        makeBlock(code, x, y, target);
        // makeBlock appends, so the new block is the last one.
        if (target) targetItemInd = static_cast<int>(items.size()) - 1;
    }
    // Marks the taken cells before the first grab, which needs them for its borders.
    checkField();
}

// Draws the background cells, the exit and the lock. Without a cells container it uses the block
// container, and with neither it draws nothing.
void UnblockMiniGameScript::buildBoard() {
    using namespace panelui;
    eng::GameObject* cells = cellsContainerGO ? cellsContainerGO.get() : itemContainerGO.get();
    if (!cells) return;
    for (int y = 0; y < gameHeight; ++y)
        for (int x = 0; x < gameWidth; ++x) {
            eng::GameObject* c = element(cells, "cell", {fieldStep * x, -fieldStep * y},
                                         {fieldStep - 4, fieldStep - 4});
            image(c, eng::Color(0.16f, 0.13f, 0.1f, 1.0f), false, 8);
        }
    // The exit: a gap in the frame beside the exit cell, closed by the lock until the win.
    eng::GameObject* exit =
        element(cells, "exit", {fieldStep * (finishPointX + 0.75f), -fieldStep * finishPointY},
                {fieldStep * 0.5f, fieldStep - 4});
    // The exit is half a cell wide and starts where the exit cell ends: for column 5 its centre is
    // at 5.75 steps, so it covers 5.5 to 6.
    image(exit, eng::Color(0.55f, 0.1f, 0.08f, 1.0f), false, 6);
    if (eng::Animator* a = lockContAnimator.get())
        a->transform().setLocalPosition(exit->transform().localPosition() +
                                        eng::Vec3(fieldStep * 0.55f, 0.0f, 0.0f));
}

void UnblockMiniGameScript::makeBlock(int code, int x, int y, bool target) {
    using namespace panelui;
    blockItem b;
    b.type = code;
    b.posX = x;
    b.posY = y;
    b.isTarget = target;
    b.length = UnblockMiniGameDataItem::lengthOf(code);
    b.direction = UnblockMiniGameDataItem::isVertical(code) ? itemDerection::vertical
                                                            : itemDerection::horizontal;
    eng::GameObject* cont = itemContainerGO ? itemContainerGO.get() : &gameObject();
    // The block object sits on its first cell; its picture reaches over the others.
    eng::GameObject* go = element(cont, "block" + std::to_string(items.size()),
                                  {fieldStep * x, -fieldStep * y}, {fieldStep, fieldStep});
    // Distance between the centres of the first and last cells. A block of 3 spans 2 steps, so its
    // skin is shifted by 1 step and is 3 steps long less the gap.
    const float span = fieldStep * static_cast<float>(b.length - 1);
    const bool hor = b.direction == itemDerection::horizontal;
    eng::GameObject* skin =
        element(go, "skin", hor ? eng::Vec2(span * 0.5f, 0) : eng::Vec2(0, -span * 0.5f),
                hor ? eng::Vec2(span + fieldStep - kGap, fieldStep - kGap)
                    : eng::Vec2(fieldStep - kGap, span + fieldStep - kGap));
    auto* img = picture(skin, pictureName(code, target), eng::Color(1.0f), true);
    // Lets the picture fill the skin's rectangle, whatever its own proportions.
    img->preserveAspect = false;
    // The size before push_back is the index this block is about to get, so the order of these
    // lines matters.
    go->addComponent<UnblockItemScript>()->init(static_cast<int>(items.size()), this);
    // Despite the field's name this is the block's own object, not the "skin" child, so moving it
    // carries the picture along.
    b.skinGO = go;
    items.push_back(b);
}

// Where the block's object rests for its current cell; cellX and cellY go the other way.
eng::Vec3 UnblockMiniGameScript::picturePos(const blockItem& b) const {
    return {fieldStep * static_cast<float>(b.posX), -fieldStep * static_cast<float>(b.posY), 0};
}

// Rounds to the nearest column by adding half a step and cutting off the fraction. With a step of
// 100, 149 gives 1 and 150 gives 2. The cast cuts towards zero, so this suits positions from
// column 0 onwards, where the drag borders keep a block.
int UnblockMiniGameScript::cellX(float x) const {
    return static_cast<int>((x + fieldStep / 2) / fieldStep);
}
int UnblockMiniGameScript::cellY(float y) const {
    return static_cast<int>((-y + fieldStep / 2) / fieldStep);
}

// The bounds are tested first, so fieldState is not indexed outside the board.
bool UnblockMiniGameScript::cellFree(int x, int y) const {
    return x >= 0 && y >= 0 && x < gameWidth && y < gameHeight &&
           fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] == 0;
}

// Converts a screen position to the space of the block container. Without a container or its
// RectTransform the position comes back unchanged; if the conversion yields nothing, the result is
// (0, 0).
eng::Vec2 UnblockMiniGameScript::localFinger(eng::Vec2 screen) const {
    const eng::GameObject* cont = itemContainerGO.get();
    const auto* rt = cont ? cont->getComponent<eng::RectTransform>() : nullptr;
    if (!rt) return screen;
    return rt->screenToLocal(screen).value_or(eng::Vec2(0.0f));
}

void UnblockMiniGameScript::itemPointerDown(int itemInd, eng::Vec2 pos, int fingerID) {
    // While one block is held, a second finger cannot take another.
    if (isCompleteMiniGame || isMoveItem) return;
    if (itemInd < 0 || itemInd >= static_cast<int>(items.size())) return;
    blockItem& b = items[static_cast<std::size_t>(itemInd)];
    eng::GameObject* go = b.skinGO.get();
    // Checked before isMoveItem is set, so a block without an object cannot leave the game stuck
    // in a move.
    if (!go) return;
    mavableFingerID = fingerID;
    movableItemInd = itemInd;
    isMoveItem = true;
    const eng::Vec2 finger = localFinger(pos);
    const eng::Vec3 pic = go->transform().localPosition();
    if (b.direction == itemDerection::horizontal) {
        // Remembers where on the block the finger landed, so the block does not jump to centre
        // itself under it.
        startMoveHorOffset = finger.x - pic.x;
        int left = 0, right = 0;
        // Counts free cells outward from the block's ends up to the first obstacle, leaving out
        // the block's own cells, which are marked as taken. A block of 2 at column 2 on a board 6
        // wide, with column 0 taken, can go 1 left and 2 right.
        for (int x = b.posX - 1; x >= 0 && cellFree(x, b.posY); --x) ++left;
        for (int x = b.posX + b.length; x < gameWidth && cellFree(x, b.posY); ++x) ++right;
        movItemHorBorderLeft = pic.x - fieldStep * static_cast<float>(left);
        movItemHorBorderRight = pic.x + fieldStep * static_cast<float>(right);
    } else {
        startMoveVertOffset = finger.y - pic.y;
        int up = 0, down = 0;
        for (int y = b.posY - 1; y >= 0 && cellFree(b.posX, y); --y) ++up;
        for (int y = b.posY + b.length; y < gameHeight && cellFree(b.posX, y); ++y) ++down;
        movItemVertBorderUp = pic.y + fieldStep * static_cast<float>(up);
        movItemVertBorderDown = pic.y - fieldStep * static_cast<float>(down);
    }
    SoundManager::PlaySound(kGrabSound);
    // Starting both pairs at the present cell keeps the click silent until the block really
    // reaches another cell.
    posXCurr = posXPrev = cellX(pic.x);
    posYCurr = posYPrev = cellY(pic.y);
}

void UnblockMiniGameScript::dragPointer(eng::Vec2 pos, int fingerID) {
    if (!isMoveItem || fingerID != mavableFingerID) return;
    blockItem& b = items[static_cast<std::size_t>(movableItemInd)];
    eng::GameObject* go = b.skinGO.get();
    if (!go) return;
    const eng::Vec2 finger = localFinger(pos);
    eng::Vec3 p = go->transform().localPosition();
    if (b.direction == itemDerection::horizontal) {
        // Holds the block between the borders found on pointer down, so a fast finger cannot carry
        // it over another block.
        p.x = std::min(std::max(finger.x - startMoveHorOffset, movItemHorBorderLeft),
                       movItemHorBorderRight);
    } else {
        // Up is the larger y here, so the upper border is the maximum and the lower one the
        // minimum.
        p.y = std::max(std::min(finger.y - startMoveVertOffset, movItemVertBorderUp),
                       movItemVertBorderDown);
    }
    go->transform().setLocalPosition(p);
    posXCurr = cellX(p.x);
    posYCurr = cellY(p.y);
    // Clicks when the nearest cell changes, not on every drag event.
    if (posXCurr != posXPrev || posYCurr != posYPrev) {
        posXPrev = posXCurr;
        posYPrev = posYCurr;
        SoundManager::PlaySound(kCellClick);
    }
}

// Drops the block into the nearest cell. The block's stored cell changes here and not during the
// drag, so until then fieldState still describes the board as it was at the grab.
void UnblockMiniGameScript::itemPointerUp(int fingerID) {
    if (!isMoveItem || fingerID != mavableFingerID) return;
    isMoveItem = false;
    blockItem& b = items[static_cast<std::size_t>(movableItemInd)];
    if (eng::GameObject* go = b.skinGO.get()) {
        const eng::Vec3 p = go->transform().localPosition();
        b.posX = cellX(p.x);
        b.posY = cellY(p.y);
        // Puts the picture exactly on its cell, removing what remains of the drag.
        go->transform().setLocalPosition(picturePos(b));
    }
    checkField();
    SoundManager::PlaySound(kGrabSound);
}

// Rebuilds the taken cells from nothing, which frees the cells a block has left, then tests for
// the win.
void UnblockMiniGameScript::checkField() {
    for (auto& col : fieldState) std::fill(col.begin(), col.end(), 0);
    for (const auto& b : items)
        for (int k = 0; k < b.length; ++k) {
            const int x = b.direction == itemDerection::horizontal ? b.posX + k : b.posX;
            const int y = b.direction == itemDerection::horizontal ? b.posY : b.posY + k;
            if (x >= 0 && y >= 0 && x < gameWidth && y < gameHeight)
                fieldState[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = 1;
        }
    // Without a target, or once the game is won, just the taken cells are refreshed; this also
    // keeps the win from running twice.
    if (targetItemInd < 0 || isCompleteMiniGame) return;
    const blockItem& t = items[static_cast<std::size_t>(targetItemInd)];
    // The target wins when its last cell is on the exit cell: with length 2 and exit column 5,
    // posX must be 4.
    if (t.posY != finishPointY || t.posX + t.length - 1 != finishPointX) return;
    eng::log::info("!!!COMPLETE");
    if (eng::Animator* a = lockContAnimator.get()) a->setInteger("intPar", 1);
    SoundManager::PlaySound(kSuccessSound);
    // The target leaves through the opened exit, then is gone.
    if (eng::GameObject* go = t.skinGO.get()) {
        const eng::Vec3 from = go->transform().localPosition();
        // The callbacks outlive this call, so they hold a Ref and look the object up each time
        // instead of keeping the raw pointer.
        eng::Ref<eng::GameObject> ref(go);
        eng::Tweens::start(
            "UnblockTargetOut", go, from, from + eng::Vec3(fieldStep * 2.5f, 0.0f, 0.0f), 0.45f,
            eng::Ease::QuadIn,
            [ref](const eng::Vec3& v) {
                if (eng::GameObject* g = ref.get()) g->transform().setLocalPosition(v);
            },
            [ref] {
                if (eng::GameObject* g = ref.get()) g->setActive(false);
            });
    }
    // Called as soon as the tween has been started, not from its end callback.
    completeMiniGame(2);
}

// Lists index, code and cell for each block; " 0:5@1,2*" is block 0, code 5, at column 1, row 2,
// and the star marks the target.
std::string UnblockMiniGameScript::panelState() const {
    std::string s = fmt::format("level {} blocks", currGameInd);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& b = items[i];
        s += fmt::format(" {}:{}@{},{}{}", i, b.type, b.posX, b.posY, b.isTarget ? "*" : "");
    }
    return s;
}

std::optional<eng::Vec2> UnblockMiniGameScript::elementPoint(int i) const {
    if (i < 0 || i >= static_cast<int>(items.size())) return std::nullopt;
    return pointOf(items[static_cast<std::size_t>(i)].skinGO.get());
}

std::vector<PanelMove> UnblockMiniGameScript::solveMoves() const {
    std::vector<UnblockSolver::Block> blocks;
    // Blocks are passed in the order of `items`, so the block number in a solver move is also an
    // index there.
    for (const auto& b : items)
        blocks.push_back({b.posX, b.posY, b.length, b.direction == itemDerection::horizontal});
    const auto path = UnblockSolver::solve(gameWidth, gameHeight, blocks, targetItemInd,
                                           finishPointX, finishPointY);
    std::vector<PanelMove> moves;
    // An empty list is also the answer when the solver finds no path.
    if (!path) return moves;
    for (const auto& m : *path) {
        const bool hor =
            items[static_cast<std::size_t>(m.block)].direction == itemDerection::horizontal;
        // Turns cells into a drag distance. Two cells for a vertical block become (0, -2 *
        // fieldStep), as picture y points up.
        const float d = fieldStep * static_cast<float>(m.cells);
        moves.push_back({m.block, hor ? eng::Vec2(d, 0) : eng::Vec2(0, -d)});
    }
    return moves;
}

}  // namespace gh
