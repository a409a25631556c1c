// Console commands of the hero's life: energy, blows, death and the way back, the magics.
#include <cmath>
#include <cstdio>

#include "engine/app/Console.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameCommands.h"
#include "game/core/GameSettings.h"
#include "game/core/IdecHealthHero.h"
#include "game/energy/EnergyManager.h"
#include "game/energy/PanelDamageScript.h"
#include "game/hero/HeroScript.h"
#include "game/interaction/GameControlScript.h"
#include "game/interaction/LocationManager.h"
#include "game/magic/MagicReloadBasic.h"
#include "game/ui/InGameUiManager.h"

namespace gh {

namespace {
using eng::Console;

// %g drops trailing zeros, so 75 prints as "75" and 62.5 as "62.5".
std::string num(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
    return b;
}

// Reports the missing manager itself, so the caller only has to return.
EnergyManager* needEnergy(Console::Io& io) {
    EnergyManager* e = EnergyManager::Instance.get();
    if (!e) io.error("no energy manager in this scene");
    return e;
}

// Looks the name up in the registered enumeration, so the console accepts just the names the
// registry knows. When the result is false, out is left unset and must not be read.
bool decTypeOfName(const std::string& name, decEnergyType& out) {
    const eng::EnumType* t = eng::TypeRegistry::instance().findEnum(typeid(decEnergyType));
    if (!t) return false;
    for (const auto& [n, v] : t->values)
        if (n == name) {
            out = static_cast<decEnergyType>(v);
            return true;
        }
    return false;
}

// Null when the UI manager, the panel object or its script is absent; continueCmd reports all
// three with one message.
PanelDamageScript* energyOverPanel() {
    InGameUiManager* ui = InGameUiManager::Instance.get();
    eng::GameObject* go = ui ? ui->PanelDamageGO.get() : nullptr;
    return go ? go->getComponentInChildren<PanelDamageScript>(true) : nullptr;
}

// The panel's button bound to `op`.
eng::Button* panelButton(PanelDamageScript& p, const std::string& op) {
    // A binding may carry no op, hence the null test before its name is compared. The first
    // matching button wins.
    for (eng::Button* b : p.gameObject().getComponentsInChildren<eng::Button>(true))
        for (const auto& c : b->onClick.bound)
            if (c.op && c.op->name == op) return b;
    return nullptr;
}

// Goes from the UI manager through the HUD to the object that holds the magic script, and gives
// null at the first link that is absent.
MagicReloadBasic* magicPanel() {
    InGameUiManager* ui = InGameUiManager::Instance.get();
    GameControlScript* hud = ui ? ui->hud() : nullptr;
    eng::GameObject* go = hud ? hud->magicScript.get() : nullptr;
    return go ? go->getComponent<MagicReloadBasic>() : nullptr;
}

// Prints the state both with and without "set", for example "energy 75 level 1". The print uses
// GetCurrEnergy, so in the temporary low mode it shows 0 and level 4 even right after a set.
bool energy(const Console::Args& a, Console::Io& io) {
    EnergyManager* e = needEnergy(io);
    if (!e) return false;
    if (a.size() == 2 && a[0] == "set") {
        float v;
        // isfinite is needed besides the range test: NaN compares false with 0 and would otherwise
        // be stored and saved.
        if (!Console::parseFloat(a[1], v) || !std::isfinite(v) || v < 0)
            return io.error("energy must be a number 0 or more");
        e->setEnergy(v);
    } else if (!a.empty()) {
        return false;
    }
    io.print("energy " + num(e->GetCurrEnergy()) + " level " + std::to_string(e->energyLevel()));
    return true;
}

// The blow goes through the hero's health interface, not straight to decEnergy, so the hero's own
// handling of damage runs too. All names are resolved before the blow, so a mistyped object costs
// no energy.
bool hurt(const Console::Args& a, Console::Io& io) {
    if (a.empty() || a.size() > 2) return false;
    decEnergyType t;
    if (!decTypeOfName(a[0], t)) return io.error("no energy type " + a[0]);
    LocationManager* lm = LocationManager::Instance.get();
    IdecHealthHero* h = lm ? lm->idecHealth.get() : nullptr;
    if (!h) return io.error("no hero to hurt in this scene");
    // Stays null when no SPAWN is given, and is passed on that way.
    eng::Transform* spawn = nullptr;
    if (a.size() == 2) {
        eng::GameObject* go = eng::GameObject::find(a[1]);
        if (!go) return io.error("no object " + a[1]);
        spawn = &go->transform();
    }
    h->decHeroEnergyOnDamageEnemy(t, spawn);
    // Without an energy manager the command still succeeds, but prints nothing.
    if (EnergyManager* e = EnergyManager::Instance.get())
        io.print("energy " + num(e->GetCurrEnergy()) + " level " +
                 std::to_string(e->energyLevel()));
    return true;
}

// A scripted attack, as the house's dementors and knight make it.
bool attack(const Console::Args& a, Console::Io& io) {
    if (a.size() < 3 || a.size() > 4) return false;
    decEnergyType t;
    if (!decTypeOfName(a[0], t)) return io.error("no energy type " + a[0]);
    float delay;
    if (!Console::parseFloat(a[1], delay) || !std::isfinite(delay) || delay < 0)
        return io.error("the delay is seconds, 0 or more");
    eng::GameObject* spawn = eng::GameObject::find(a[2]);
    if (!spawn) return io.error("no object " + a[2]);
    eng::GameObject* lookAt = a.size() == 4 ? eng::GameObject::find(a[3]) : nullptr;
    // LOOKAT may be left out, which passes null, but a name that was given and not found is an
    // error.
    if (a.size() == 4 && !lookAt) return io.error("no object " + a[3]);
    HeroScript* h = HeroScript::current.get();
    if (!h) return io.error("no hero of the house in this scene");
    h->DamageHeroAndMoveTCell(lookAt ? &lookAt->transform() : nullptr, &spawn->transform(), delay,
                              t);
    // Prints only the type; the energy can be read afterwards with the energy command.
    io.print("attack " + a[0]);
    return true;
}

bool alive(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    const LocationManager* lm = LocationManager::Instance.get();
    if (!lm) return io.error("no location manager in this scene");
    io.print(std::string("alive ") + (lm->IsHeroAlive() ? "true" : "false"));
    return true;
}

bool continueCmd(const Console::Args& a, Console::Io& io) {
    if (a.size() != 1) return false;
    // The left word is what the user types; the right one must equal the op name registered for
    // PanelDamageScript, since panelButton compares them as text.
    static const std::pair<const char*, const char*> ways[] = {{"free", "PressedContinueGame"},
                                                               {"ad", "pressedOnRewaedAd"},
                                                               {"minigame", "pressedOnMiniGame"}};
    const char* op = nullptr;
    for (const auto& [n, o] : ways)
        if (a[0] == n) op = o;
    if (!op) return false;
    PanelDamageScript* p = energyOverPanel();
    if (!p) return io.error("no energy-over panel in this scene");
    // These tests run before the press so that each refusal gets its own message: panel hidden, a
    // way already taken, no such button, button not available.
    if (!p->isShownEnergyOver()) return io.error("the energy-over panel is not shown");
    if (!p->mayPress) return io.error("the energy-over panel has already taken a way back");
    eng::Button* b = panelButton(*p, op);
    if (!b) return io.error(std::string("the panel has no button for ") + op);
    if (!b->isInteractable()) return io.error("the " + a[0] + " button is not available");
    // Presses the real button instead of calling the panel's method, so everything bound to the
    // click runs as it does for a player.
    b->press();
    io.print("continue " + a[0]);
    return true;
}

bool magic(const Console::Args& a, Console::Io& io) {
    // Handled before the magic panel is looked up, because switching the scheme needs only the
    // settings and the HUD.
    if (a.size() == 2 && a[0] == "scheme") {
        GameSettings* gs = GameSettings::Instance.get();
        InGameUiManager* ui = InGameUiManager::Instance.get();
        GameControlScript* hud = ui ? ui->hud() : nullptr;
        if (!gs || !hud) return io.error("no settings or HUD in this scene");
        if (a[1] == "time")
            gs->currMagicType = GameSettings::MagicType::reloadForTime;
        else if (a[1] == "energy")
            gs->currMagicType = GameSettings::MagicType::reloadForEnergy;
        else
            return false;
        // Comes after currMagicType is set, so the rebuild happens with the new scheme in place.
        // An unknown scheme word returns earlier and changes nothing.
        hud->rebuildMagicPanel();
        io.print("magic scheme " + a[1]);
        return true;
    }
    MagicReloadBasic* m = magicPanel();
    if (!m) return io.error("no magic panel in this scene");
    if (a.size() == 2 && a[0] == "use") {
        MagicReloadBasic::Magic which;
        if (!MagicReloadBasic::magicOfName(a[1], which))
            return io.error("no magic " + a[1] + " (froze, mouse, maska, mantiya, fire)");
        // Both forms go through the panel's own press methods and then fall through to the listing
        // below, so the user sees the state right after the press.
        m->pressMagic(which);
    } else if (a.size() == 1 && a[0] == "fire") {
        m->pressedUseFireMagicBtn();
    } else if (!a.empty()) {
        return false;
    }
    for (const auto& i : m->describe()) {
        char b[96];
        // The size limit cuts a long magic name short instead of writing past the buffer.
        std::snprintf(b, sizeof b, "magic %s state %d gauge %.2f left %.1f", i.name.c_str(),
                      i.state, static_cast<double>(i.gauge), static_cast<double>(i.secondsLeft));
        io.print(b);
    }
    return true;
}
}  // namespace

// Each entry gives the command word, its usage text and its handler; a change to a handler's
// arguments needs the same change in the usage text here.
void registerLifeCommands() {
    Console& c = Console::instance();
    c.add("energy", "energy [set E]", energy);
    c.add("hurt", "hurt TYPE [SPAWN] (an EnergyManager.decEnergyType name)", hurt);
    c.add("alive", "alive", alive);
    c.add("attack", "attack TYPE DELAY SPAWN [LOOKAT] (a scripted attack)", attack);
    c.add("continue", "continue free|ad|minigame", continueCmd);
    c.add("magic", "magic [use froze|mouse|maska|mantiya | fire | scheme time|energy]", magic);
}

}  // namespace gh
