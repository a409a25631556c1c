#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/core/ICanvasPanel.h"

namespace gh {

class ChekIsCompleteScript;

// One finger move that the console plays on a panel: a tap on element `element` when the
// offset is zero, else a drag from the element's centre by the offset (the panel root's units).
struct PanelMove {
    int element = 0;
    eng::Vec2 offset{0.0f};
};

// The base of every puzzle and information panel laid over the play view: life-cycle hooks,
// the completion listeners its opener registers, the timed close and the single hand-back of
// the screen and the controls. It knows no puzzle's rules.
class CanvasPanelBasic : public eng::Component, public ICanvasPanel {
  public:
    using CanvasGameComplete = eng::Delegate<>;

    bool isCompleteMiniGame = false;
    std::vector<CanvasGameComplete> CanvasGameCompleteDelegateFunc;

    // Engine entry points only forward to the hooks.
    void awake() override;
    void start() override {
        fitToScreen();
        myStart();
    }
    void onEnable() override { myOnEnable(); }
    void onDisable() override { myOnDisable(); }
    void update() override { myUpdate(); }
    void onDestroy() override;

    virtual void setAsGetEnergyPanel() { isGetEnergyPanel = true; }
    virtual void myStart() {}
    virtual void myOnEnable() {}
    virtual void myOnDisable() {}
    virtual void myUpdate() {}

    void clozePanel(float delay);
    bool getEnergyPanel() const { return isGetEnergyPanel; }
    bool handedBack() const { return !inHideState; }

    void addCompleteListener(eng::Delegate<> listener) override;
    void removeCompleteListener(const eng::Delegate<>& listener) override;

    // What the console reads and plays: a one-line state, the screen point of touchable
    // element i (in the panel root's local units), and the moves that solve the puzzle from
    // where it stands now (the console plays one and asks again once the panel is idle).
    virtual std::string panelState() const { return ""; }
    virtual std::optional<eng::Vec2> elementPoint(int) const { return std::nullopt; }
    virtual std::vector<PanelMove> solveMoves() const { return {}; }
    // Touches are ignored just now (a tile sliding, a chain being traced).
    virtual bool busy() const { return false; }
    std::string typeName() const;

    // The panels alive now, oldest first; the console works on the newest one still shown.
    static CanvasPanelBasic* openPanel();

  protected:
    // The completion protocol: listeners once, the indicator open, the success sound where
    // there is one, then the timed close. False when the puzzle was already solved.
    bool completeMiniGame(float closeDelay, int successSound = 0,
                          ChekIsCompleteScript* indicator = nullptr);
    void callCompleteListeners();
    // The point of an element of this panel, in the root's local units.
    std::optional<eng::Vec2> pointOf(const eng::GameObject* element) const;

  private:
    eng::Sequence clozeDelay(float delay);
    eng::Sequence cloze2(float delay);
    void startCloze2(float delay);
    void startHide();
    void fitToScreen();

    bool isGetEnergyPanel = false;
    bool inHideState = true;
    eng::SequenceHandle clozeDelayCoroutine;
    eng::SequenceHandle cloze2Coroutine;
    static inline std::vector<eng::Ref<CanvasPanelBasic>>
        live_;  // weak: a torn-down world leaves none
};

}  // namespace gh
