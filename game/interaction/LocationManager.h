#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace gh {

class IHeroMoveController;
class IdecHealthHero;
class LocationScriptBasic;

// The play scene's hub: whether the player controls the hero, which magic form the hero is
// in, and the road from a pressed object to the location script.
class LocationManager : public eng::Component {
  public:
    enum class ControlTypeLoc : int { disable = 0, hero = 1 };
    enum class GameControlType : int {
        basic = 1,
        maska = 2,
        mantiya = 3,
        frozeMagic = 4,
        mouse = 5
    };

    static inline eng::Ref<LocationManager> Instance;

    eng::Ref<eng::GameObject> mainCameraGO;
    // Used by the outlines of touch targets: a shader name and the emission colour.
    std::string outlineShader;
    eng::Color outLineColor{1, 1, 1, 1};
    ControlTypeLoc currControlMode = ControlTypeLoc::disable;
    GameControlType currGameControlType = GameControlType::basic;
    eng::Ref<IHeroMoveController> heroController;
    eng::Ref<IdecHealthHero> idecHealth;
    eng::Ref<LocationScriptBasic> currLocationScript;

    void awake() override;
    void start() override;
    bool wantsFrameCalls() const override { return false; }
    // The control type is restored before any other first frame of the play scene (the
    // location script's start-up list, the props) reads it.
    int startOrder() const override { return -100; }

    bool isControlModeHero() const { return currControlMode == ControlTypeLoc::hero; }
    void setControlModeToDisable();
    void setControlModeToHero();

    bool IsHeroAlive() const { return isHeroAlive; }
    void IsHeroAlive(bool alive);

    bool isEqualGameControlType(GameControlType type) const { return type == currGameControlType; }
    bool isGameControlModeForUseHand() const;
    void setGameControlType(GameControlType type);

    void hideMainCamera();
    void showMainCamera();
    eng::Quat mainCameraRotation() const;

    void objPressed(const std::string& pressedObjName);

  private:
    void restoreGameControlType();
    bool isHeroAlive = false;
};

}  // namespace gh
