#pragma once

#include <string>
#include <vector>

#include "engine/content/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gh {

class GameControlScript;

// The HUD's magic panel, timed or energy-paid: what the HUD and the in-game UI manager ask of
// whichever kind the settings chose.
class MagicReloadBasic : public eng::Component {
  public:
    // The four magics by their console names, in the order the panels start them.
    enum class Magic : int { froze = 0, mouse = 1, maska = 2, mantiya = 3 };
    struct MagicInfo {
        std::string name;
        int state = 1;          // 1 not owned, 2 owned, 3 in use
        float gauge = 0;        // 0..1: how ready it is
        float secondsLeft = 0;  // until ready, or until a worn magic comes off
    };

    eng::Ref<GameControlScript> gameControlScript;
    eng::TemplateRef btnsPrefab;
    eng::Ref<eng::GameObject> btnsContainerGO;

    virtual void initOnInstantiate(GameControlScript* hud, eng::GameObject* btnsContainer);
    virtual void onFastHide() {}
    virtual void addMantiyaToInventory(eng::GameObject*) {}
    virtual void addMaskaToInventory(eng::GameObject*) {}
    virtual void addFireMagicToInventory(eng::GameObject*) {}
    virtual void addMouseMagicToInventory(eng::GameObject*) {}
    virtual void pressedUseFireMagicBtn() {}
    virtual void showMouseMagicCantUp() {}
    virtual void hideMouseMagicCantUp() {}

    // The console's view: each magic's state, gauge and seconds left; and its button.
    virtual std::vector<MagicInfo> describe() const { return {}; }
    virtual void pressMagic(Magic) {}

    void resetCurrTouchListener();
    static const char* magicName(Magic m);
    static bool magicOfName(const std::string& name, Magic& out);
    // The state index of a magic's possession state.
    static int stateIndex(Magic m);
    static int stateOf(Magic m);
    static void setStateOf(Magic m, int value);

    // A magic's possession state.
    static constexpr int notOwned = 1, owned = 2, inUse = 3;

  protected:
    // Presses the button of `m` in a panel's button set, as a finger would; both button sets
    // name their buttons alike.
    template <class Btns>
    static void pressButton(Btns* b, Magic m) {
        if (!b) return;
        switch (m) {
            case Magic::froze:
                b->pressedFrozeMagic();
                break;
            case Magic::mouse:
                b->pressedMouseMagic();
                break;
            case Magic::maska:
                b->pressedMaskaMagic();
                break;
            case Magic::mantiya:
                b->pressedMantiyaMagic();
                break;
        }
    }
};

}  // namespace gh
