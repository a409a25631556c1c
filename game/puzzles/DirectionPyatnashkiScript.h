#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace gh {

// Arrow tiles on a square grid with one hole: from the key beside the start cell the arrows
// are followed and the tiles reached light up; solved when the lit chain reaches the end cell
// and its tile points right into the lock. A touched tile beside the hole slides into it.
class DirectionPyatnashkiScript : public CanvasPanelBasic {
  public:
    enum class direction { right = 0, down = 1, left = 2, up = 3, empty = 4 };
    struct fieldItem {
        direction itemState = direction::empty;
        int itemInd = 0;
    };
    struct Point {
        int x = 0, y = 0;
        direction state = direction::right;
        int ind = 0;
    };
    struct Stage {
        std::vector<std::vector<int>> rows;  // row 0 at the top
        Point start, end;
    };
    static const std::array<Stage, 4>& stages();

    int currGameInd = 0;
    int gameWidth = 0, gameHeight = 0;
    Point startPoint, endPoint;
    float fieldStep = 103;
    std::vector<std::vector<fieldItem>> fieldState;  // [x][y]
    std::vector<eng::Ref<eng::GameObject>> items;
    eng::Ref<eng::GameObject> itemContainerGO;
    eng::Ref<eng::GameObject> startKeyContGO, lockContGO, lockClozeGO, lockOpenGO;
    std::vector<bool> prevActiveState;
    float delayOnActiveItem = 0.1f;
    bool mayPress = true;
    bool complete1 = false, complete2 = false, waitCompleteMove = false;

    void myStart() override;
    void myUpdate() override;
    void fieldPressed(eng::Vec2 pos);

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;
    bool busy() const override { return !mayPress; }
    bool isLit(int x, int y) const;

  private:
    eng::Sequence checkFieldState();
    void checkEndPoint();
    void setLit(int x, int y, bool lit);
    eng::GameObject* itemAt(int x, int y) const;
    eng::Vec3 cellPos(int x, int y) const;
    int pressedX_ = 0, pressedY_ = 0, holeX_ = 0, holeY_ = 0;
    bool solvedByRules_ = false;
    mutable std::map<std::string, std::vector<int>> plan_;  // board -> cells to touch
};

// The board's background: a finger going down on it touches the cell under it.
class DirectionPyatnashkiPressedField : public eng::Component, public eng::IPointerDownHandler {
  public:
    eng::Ref<DirectionPyatnashkiScript> gameScript;
    bool wantsFrameCalls() const override { return false; }
    void onPointerDown(eng::PointerEventData& e) override;
};

// On each tile: its unlit and lit looks.
class DirectionPyatnashkiItemScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> notActiveGO, activeGO;
    bool IsActive = false;
    bool wantsFrameCalls() const override { return false; }
    void setActive(int val);
};

}  // namespace gh
