#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/puzzles/CanvasPanelBasic.h"

namespace eng {
class Text;
}

namespace gh {

// The turning mechanism: three parts placed on their dials (the first at every opening, the
// others with items 22 and 29 from the hand) and turned with a finger until each points to
// its sector. Which parts are placed is kept in game states 162 to 164.
class Panel3DetalsScript : public CanvasPanelBasic {
  public:
    static constexpr int Panel3DetalsDet1 = 162;
    static constexpr int detalGolovolomki = 22;
    static constexpr int detalGolovolomki2 = 29;

    eng::Ref<eng::GameObject> chekIsCopmleteGO;
    eng::Ref<eng::Text> text1;
    eng::Ref<eng::GameObject> detal1, detal2, detal3;
    std::array<float, 3> rotationDetal{0, 0, 0};
    std::array<bool, 3> isTakeDetal{false, false, false};
    std::array<int, 3> isDetal{1, 1, 1};
    std::array<int, 3> currPositionDetal{0, 0, 0};
    std::array<int, 3> prevPositionDetal{0, 0, 0};
    std::array<int, 4> targetPosition{0, 5, 8, 3};
    bool isOpenZamok = false;

    void myStart() override;
    // Its own every-frame entry: the turning follows the finger.
    void update() override;
    void onDetalDown1() { onDetalDown(1); }
    void onDetalDown2() { onDetalDown(2); }
    void onDetalDown3() { onDetalDown(3); }
    void onDetalDown(int k, int fingerId = 0);
    void addDetal1() { place(1); }
    void addDetal2() { place(2); }
    void addDetal3() { place(3); }
    void addDetal();
    static int getPosition(float rot);
    void chekIsCompleteMiniGame();

    std::string panelState() const override;
    std::optional<eng::Vec2> elementPoint(int i) const override;
    std::vector<PanelMove> solveMoves() const override;

  private:
    eng::GameObject* part(int k) const;
    void place(int k);
    int finger_ = -1;
};

// On a dial part: a finger going down on it starts turning it.
class Panel3DetalsPart : public eng::Component, public eng::IPointerDownHandler {
  public:
    int part = 1;
    eng::Ref<Panel3DetalsScript> gameScript;
    bool wantsFrameCalls() const override { return false; }
    void onPointerDown(eng::PointerEventData& e) override;
};

}  // namespace gh
