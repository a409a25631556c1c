#pragma once

#include "engine/core/Ref.h"
#include "game/interaction/LocationManager.h"
#include "game/magic/MagicReloadBasic.h"

namespace eng {
class GameObject;
}

namespace gh {

class GameControlScript;

// What using a magic does to the game, the same whichever panel (timed or energy-paid) allows
// it: the possession state, the control type, the HUD's hands and fire button, the mask and
// mantle panels with their announcements and sounds. The panels keep only their own looks.
class MagicUse {
  public:
    using Magic = MagicReloadBasic::Magic;

    static void setActive(const eng::Ref<eng::GameObject>& r, bool on);
    static void setControlType(LocationManager::GameControlType t);

    // The mask or the mantle put on, and taken off (back to the basic control when asked).
    static void putOn(Magic m, bool withSound = true);
    static void takeOff(Magic m, bool withSound, bool backToBasic);
    // The freezing ball taken into the hands, put away (with its sound and the basic control
    // when asked), and thrown.
    static void armFroze(GameControlScript* hud);
    static void disarmFroze(GameControlScript* hud, bool withSound);
    static void throwFroze(GameControlScript* hud);
    // The mouse form taken and left.
    static void becomeMouse(GameControlScript* hud);
    static void leaveMouse();
};

}  // namespace gh
