#pragma once

#include "game/interaction/ActionOnTouchBasic.h"
#include "game/interaction/CanvasPanelOpener.h"

namespace gh {

// Opens a puzzle panel; solving it is the action's success.
class ActionOnTouchShowCanvasPanel : public ActionOnTouchBasic, public CanvasPanelOpener {
  public:
    void onPressed() override;
    void myOnEnable() override { listenAgain(completion()); }
    void myOnDisable() override { stopListening(completion()); }

  private:
    void onPanelComplete() { success(); }
    eng::Delegate<> completion() {
        return eng::Delegate<>::bind<&ActionOnTouchShowCanvasPanel::onPanelComplete>(this);
    }
};

}  // namespace gh
