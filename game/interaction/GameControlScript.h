#pragma once

#include <string>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/interaction/TouchListener.h"

namespace eng {
class Animator;
class Text;
}  // namespace eng

namespace gh {

class FixedJoystick;
class MagicReloadBasic;
class playerHandsScript;

// The control HUD: the joystick, the action button next to the crosshair for whatever the
// crosshair rests on, the inventory button, the hand slot and the magic panel. It keeps the
// current touch target and turns button presses into presses on it.
class GameControlScript : public eng::Component {
  public:
    using TouchTypeToUI = TouchListener::TouchTypeToUI;

    eng::Ref<eng::Animator> animator;
    eng::Ref<eng::Animator> energyViewContAnimator;
    // Magic
    eng::Ref<eng::GameObject> magicContainer, magicBtnsContainer;
    eng::TemplateRef magicReloadForEnergyPanelPrefab, magicReloadForTimePanelPrefab;
    eng::Ref<eng::GameObject> magicScript;  // the made magic panel
    eng::Ref<eng::GameObject> useFireMagicBtnGO, useFireMagicContGO;
    eng::Ref<playerHandsScript> handsScript;
    eng::Ref<eng::GameObject> joystickGO;
    // Button sets: a picture next to the crosshair and its button.
    eng::Ref<eng::GameObject> handUIGO, handUIBtnGO, doorUIGO, doorUIBtnGO, healUIGO, healUIBtnGO,
        solveOrBreakUIGO, solveOrBreakUIBtnContGO;
    eng::Ref<eng::Text> healEnergyText, breakEnergyText;
    TouchTypeToUI touchType = TouchTypeToUI::none;
    std::string currTouchObjName;
    eng::Ref<TouchListener> currTouchListener;
    eng::Ref<eng::Animator> ImagePricelContAnimator;

    void awake() override;
    void start() override;
    void update() override;

    // Aiming
    void listenForHandRay3d(const std::string& objName, TouchListener* target);
    void resetCurrTouchListener();
    void setTouchIndicatorActive(TouchTypeToUI type);
    void setHealEnergyCount(float count);
    void setBreakEnergyCount(float count);

    // Buttons
    void pressedHandUIBtnGO();
    void pressedHealUIBtnGO();
    void pressedBreakUIBtnGO();
    void pressedSolveUIBtnGO();
    void pressedHint();
    void pressedShowCellPanel();
    void pressedGetEnergy();
    void pressedUseFireMagicBtn();
    void setActiveStateUseFroze(bool on);

    // Showing and hiding
    void show();
    void hide();
    void fastHide();
    void showEnergyView();
    void hideEnergyView();
    bool isShown() const { return shown_; }
    eng::Vec2 getInputVector() const;
    void resetJoystick();
    FixedJoystick* joystick() const;

    // Forwarded to the magic panel.
    void addMantiyaToInventory(eng::GameObject* animContainer);
    void addMaskaToInventory(eng::GameObject* animContainer);
    void addFireMagicToInventory(eng::GameObject* animContainer);
    void addMouseMagicToInventory(eng::GameObject* animContainer);
    void showMouseMagicCantUp();
    void hideMouseMagicCantUp();
    MagicReloadBasic* magicPanel() const;
    // Replaces the magic panel by the kind the settings now name.
    void rebuildMagicPanel();

  private:
    eng::Sequence buildMagicPanel();
    void makeMagicPanel();
    void setHudIntPar(int v);
    void updateTarget(TouchListener& target);
    bool shown_ = false;
};

}  // namespace gh
