#pragma once

#include <vector>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

namespace gh {

// Applies the player's HUD opacity (`alphaHud` of the settings) to the on-screen controls
// that should let the view show through.
class transparentControlScript : public eng::Component {
  public:
    eng::Ref<eng::GameObject> sitHudGo, upHudGo, hintImageHudGo, inHandHudGo, stickBackHugGo,
        stickHandleHugGo, haveMaskaHudGo, activeMaskaHudGo, haveMantiyaHudGo, activeMantiyaHudGo;
    eng::Ref<eng::Text> TextHintText;
    // The other HUD pictures that follow the opacity (the crosshair, the stick's ring), so no
    // part of the HUD stays bright over a dark scene when the player turns it down.
    std::vector<eng::Ref<eng::GameObject>> moreHudGos;
    float hud = 1;

    bool wantsFrameCalls() const override { return false; }
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void transparentChanged(const std::string& name, bool flag);

  private:
    void readAndApply();
};

}  // namespace gh
