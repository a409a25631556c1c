#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

class InvInHandScript;

// The frame around an open puzzle panel, with its own hand slot and inventory button.
class canvasPanelContainerMainScript : public eng::Component {
  public:
    eng::Ref<eng::Animator> animator;
    eng::Ref<InvInHandScript> inHandGO;

    bool wantsFrameCalls() const override { return false; }
    void awake() override;

    void show();
    void hide();
    void removeItemFromHand();
    void setInHandAmount(int amount);
    void setInHandImage(int imageInd);
    void pressedShowCellPanel();
};

}  // namespace gh
