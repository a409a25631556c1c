#pragma once

#include "engine/content/SceneLoader.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"

namespace gh {

// The puzzle panel of a touch action: made through the in-game UI on the first press, kept
// and shown again by later presses while it exists, with the action's completion handler on
// it exactly once while the action is enabled.
class CanvasPanelOpener {
  public:
    eng::TemplateRef panelPrefab;
    eng::Ref<eng::GameObject> panelGO;
    bool hasDelegate = false;

  protected:
    virtual ~CanvasPanelOpener() = default;
    void openPanel(const eng::Delegate<>& onComplete);
    void listenAgain(const eng::Delegate<>& onComplete);
    void stopListening(const eng::Delegate<>& onComplete);
};

}  // namespace gh
