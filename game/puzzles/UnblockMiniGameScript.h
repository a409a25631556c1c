#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/puzzles/CanvasPanelBasic.h"
#include "game/puzzles/UnblockMiniGameData.h"

namespace eng {
class Animator;
}

namespace gh {

// The unblock puzzle: blocks slide along their own axis under a finger, stopped by other
// blocks and the grid's edge, until the target block reaches the exit cell.
class UnblockMiniGameScript : public CanvasPanelBasic {
  public:
    enum class itemDerection { vertical = 0, horizontal = 1 };
    struct blockItem {
        eng::Ref<eng::GameObject> skinGO;
        int type = 0;
        int posX = 0, posY = 0;
        int length = 2;
        itemDerection direction = itemDerection::horizontal;
        bool isTarget = false;
    };

    int gameWidth = 6;
    int gameHeight = 6;
    float fieldStep = 78;
    std::vector<std::vector<int>> fieldState;  // [x][y]
    int finishPointX = 5;
    int finishPointY = 2;
    int itemCount = 0;
    std::vector<blockItem> items;
    int targetItemInd = -1;
    eng::Ref<eng::GameObject> itemContainerGO;
    eng::Ref<eng::GameObject> cellsContainerGO;
    eng::Ref<eng::Animator> lockContAnimator;
    std::string data = "unblock/levels";  // the level list's content path
    bool isMoveItem = false;
    int movableItemInd = -1;
    int mavableFingerID = -1;
    int posXCurr = 0, posYCurr = 0, posXPrev = 0, posYPrev = 0;
    float startMoveHorOffset = 0, startMoveVertOffset = 0;
    float movItemHorBorderLeft = 0, movItemHorBorderRight = 0;
    float movItemVertBorderUp = 0, movItemVertBorderDown = 0;

    int CurrGameInd() const { return currGameInd; }
    void CurrGameInd(int ind) { currGameInd = ind; }
    void setAsGetEnergyPanel1() {}
    // A level list of its own instead of `data` (before the first frame).
    void setLevels(std::shared_ptr<const UnblockMiniGameData> levels) {
        levels_ = std::move(levels);
    }

    void myStart() override;
    void itemPointerDown(int itemInd, eng::Vec2 pos, int fingerID);
    void dragPointer(eng::Vec2 pos, int fingerID);
    // Only the finger that holds the block lets it go.
    void itemPointerUp(int fingerID);

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;
    bool busy() const override { return isMoveItem; }

  private:
    void buildBoard();
    void makeBlock(int code, int x, int y, bool target);
    void checkField();
    bool cellFree(int x, int y) const;
    eng::Vec2 localFinger(eng::Vec2 screen) const;
    eng::Vec3 picturePos(const blockItem& b) const;
    int cellX(float x) const;
    int cellY(float y) const;

    int currGameInd = 0;
    std::shared_ptr<const UnblockMiniGameData> levels_;
};

}  // namespace gh
