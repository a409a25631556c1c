#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
}

namespace gh {

// The settings menu, with three tabs: language, sound (volumes and mutes) and control (look
// sensitivity and the opacity of the on-screen controls, with a preview). Made on demand;
// saves the control settings when it closes and then removes itself.
class MenoConfig : public eng::Component {
  public:
    eng::Ref<eng::GameObject> langPanelGo, soundPanelGo, controlPanelGo;
    eng::Ref<eng::GameObject> backLangGO, backSoundGO, backControlGO;
    eng::Ref<eng::GameObject> backLangActiveGO, backSoundActiveGO, backControlActiveGO;
    eng::Ref<eng::GameObject> langTextGO, soundTextGO, controlTextGO;
    eng::Ref<eng::GameObject> sOnGO, sOffGO, mOnGO, mOffGO;
    eng::Ref<eng::GameObject> soundSliderGO, musicSliderGO;
    eng::Ref<eng::GameObject> sensitivitySliderGO, transparenceSliderGO;
    eng::Ref<eng::GameObject> hintImageHudGO, inHandHudGO, stickBackHugGo, stickHandleHugGo;
    std::vector<eng::Ref<eng::GameObject>> langIndicators, langImgsGO;
    eng::Ref<eng::Animator> animator;
    bool isShow = false;

    bool wantsFrameCalls() const override { return false; }
    void start() override;

    void show();
    void init();
    void hide();
    void pressedLangPanel();
    void pressedSoundPanel();
    void pressedConfigPanel();
    void btnLangPressed(int ind);
    void pressedCloze();
    void setSensitivityControl(float sens);
    void setAlphaHud(float hud);
    void changeMuted();
    int shownTab() const { return tab_; }  // 0 language, 1 sound, 2 control
    bool isClosing() const { return closing_; }

  private:
    void selectTab(int tab);
    void refreshSoundIndicators();
    void refreshLangIndicators();
    eng::Sequence refreshMutedAtEndOfFrame();
    int tab_ = 2;
    bool closing_ = false;
};

}  // namespace gh
