/*
 * Adds three console commands: one that reports where the creatures are and what state they are
 * in, one that measures the walking path from the hero to a point, and one that bakes the active
 * scene's navigation mesh to disk. The creature report walks the world's objects once and
 * recognises a creature by the component it carries. State comes from a saved game state, a value
 * on the component, a skin's visibility or the animator, depending on the kind. Handlers return
 * false on a wrong argument count and go through io.error for failures they can explain.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/app/Console.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "game/GameCommands.h"
#include "game/core/GameStates.h"
#include "engine/anim/Animator.h"
#include "game/creatures/AtrohahZone1Script.h"
#include "game/creatures/BezlikFinishScript.h"
#include "game/creatures/CreatureSupport.h"
#include "game/creatures/DementorKillFrozeCollider.h"
#include "game/creatures/DementorKillZoneScript.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikZone0Script.h"
#include "game/creatures/MnogolikiyScript.h"
#include "game/creatures/MouseZone1Script.h"
#include "game/creatures/NevidimkaZone1Script.h"
#include "game/creatures/PaukScript.h"
#include "game/creatures/PrizrakNScript.h"
#include "game/creatures/RicarScript.h"
#include "game/creatures/SkeletScript.h"

namespace gh {

namespace {
using eng::Console;

std::string line(const std::string& name, const char* kind, const std::string& state,
                 const eng::Vec3& p) {
    char b[96];
    const eng::Vec3 q = p + eng::Vec3(0.0f);  // no "-0.00"
    std::snprintf(b, sizeof b, " %.2f %.2f %.2f", q.x, q.y, q.z);
    return "creature " + name + " " + kind + " " + state + b;
}

// The saved state wins: 2 and 3 are final answers. For other values the moving body is asked for
// its finer state, and "stand" is the answer when there is no body or it lacks the script.
std::string hunterState(const MnogolikMainScript& m) {
    switch (creature::state(m.actionID)) {
        case 2:
            return "frozen";
        case 3:
            return "broken";
        default:
            break;
    }
    const eng::GameObject* body = m.Mnogolikiy_ACTIVEGO.get();
    const MnogolikiyScript* s = body ? body->getComponent<MnogolikiyScript>() : nullptr;
    return s ? s->stateName() : "stand";
}

// State numbers index the table directly, so slot 0 is only a filler. The range check comes before
// the lookup: 3 gives "calm", while 0 or 5 gives "?".
std::string dementorState(const DementorKillZoneScript& k) {
    static const char* names[] = {"?", "idle", "killing", "calm", "attacking"};
    const int s = k.dementorState;
    return s >= 1 && s <= 4 ? names[s] : "?";
}

// The creatures without a state of their own are where their animation has them.
std::string pose(const eng::GameObject& go) {
    const eng::Animator* an = go.getComponent<eng::Animator>();
    // An animator whose intPar is 2 yields "pose2"; an object without an animator yields "?".
    return an ? "pose" + std::to_string(an->getInteger("intPar")) : "?";
}

// The component holds the index of a game state, not the state itself. A stored 3 reads as
// "holds-red", and values outside 1 to 6 read as "?".
std::string facelessState(const BezlikFinishScript& b) {
    static const char* names[] = {"?",        "bound",        "empty-handed", "holds-red",
                                  "holds-blue", "holds-yellow", "holds-green"};
    const int s = creature::state(b.myIndInGameStates);
    return s >= 1 && s <= 6 ? names[s] : "?";
}

// The component checks are independent ifs, not a chain, so an object carrying two of these
// scripts prints two lines.
bool creatures(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    for (eng::GameObject* go : eng::World::current().objects()) {
        if (go->isDestroying()) continue;
        if (const auto* m = go->getComponent<MnogolikMainScript>()) {
            const eng::GameObject* body = m->Mnogolikiy_ACTIVEGO.get();
            const eng::GameObject* ice = m->MnogolikLed_ACTIVE_BTNGO.get();
            // The hunter is reported where its body is while that is active, otherwise at the ice
            // object. The script's own object is the last resort, used when neither can be had.
            const eng::GameObject* shown = body && body->activeInHierarchy() ? body : ice;
            const eng::Vec3 p = shown ? shown->transform().position() : go->transform().position();
            io.print(line(go->name, "hunter", hunterState(*m), p));
        }
        // Shared by the guardian, rat and invisible branches, which number their states alike: 1
        // guarding, 2 frozen, 3 broken. Reordering it changes all three reports.
        static const char* guardNames[] = {"?", "guarding", "frozen", "broken"};
        if (const auto* g = go->getComponent<MnogolikZone0Script>()) {
            const int s = creature::state(g->actionID);
            io.print(line(go->name, "guardian", s >= 1 && s <= 3 ? guardNames[s] : "?",
                          go->transform().position()));
        }
        if (go->getComponent<MouseZone1Script>()) {
            // The rat's state sits in one fixed game state and not behind a field of the script,
            // so several rats would report the same state.
            const int s = creature::state(st(GameStates::gameStatesSpace0::mouseZone1));
            io.print(line(go->name, "rat", s >= 1 && s <= 3 ? guardNames[s] : "?",
                          go->transform().position()));
        }
        if (const auto* n = go->getComponent<NevidimkaZone1Script>()) {
            const int s = creature::state(n->actionID);
            io.print(line(go->name, "invisible", s >= 1 && s <= 3 ? guardNames[s] : "?",
                          go->transform().position()));
        }
        if (const auto* p = go->getComponent<PrizrakNScript>()) {
            // No saved state is read here: the ghost counts as a dementor once its dementor skin
            // is switched on.
            const eng::GameObject* d = p->dementorSkinGo.get();
            io.print(line(go->name, "ghost", d && d->activeSelf() ? "dementor" : "ghost",
                          go->transform().position()));
        }
        if (const auto* a = go->getComponent<AtrohahZone1Script>()) {
            const int s = creature::state(a->actionID);
            io.print(line(go->name, "atronah",
                          s == 1   ? "guarding"
                          : s == 2 ? "dead"
                                   : "?",
                          go->transform().position()));
        }
        if (go->getComponent<RicarScript>())
            io.print(line(go->name, "knight", pose(*go), go->transform().position()));
        if (go->getComponent<SkeletScript>())
            io.print(line(go->name, "skeleton", pose(*go), go->transform().position()));
        if (go->getComponent<PaukScript>())
            io.print(line(go->name, "spider", pose(*go), go->transform().position()));
        if (const auto* b = go->getComponent<BezlikFinishScript>())
            io.print(line(go->name, "faceless", facelessState(*b), go->transform().position()));
        if (const auto* k = go->getComponent<DementorKillZoneScript>()) {
            const eng::Transform* body = k->dementorSkinGoToRotate.get();
            // The freeze collider may sit on another branch of the same hierarchy, so the search
            // starts from the topmost parent. That parent also supplies the printed name.
            const eng::Transform* top = &go->transform();
            while (top->parent()) top = top->parent();
            const eng::GameObject* root = &top->gameObject();
            std::string state = dementorState(*k);
            // A frozen dementor is recorded in the saved state that the collider points to, and
            // this overrides whatever the kill zone still says.
            if (const auto* f = root->getComponentInChildren<DementorKillFrozeCollider>(true))
                if (creature::state(f->selfState) == f->stateKilledFroze) state = "frozen";
            io.print(line(root->name, "dementor", state,
                          body ? body->position() : go->transform().position()));
        }
    }
    return true;
}

// The whole string has to be a number: "1.5" passes, but "1.5m" stops after 3 of 4 characters and
// fails. Empty or out-of-range text makes stof throw, which also ends as false.
bool parseFloat(const std::string& s, float& v) {
    try {
        std::size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool navpath(const Console::Args& a, Console::Io& io) {
    if (a.size() != 3) return false;
    eng::Vec3 to;
    if (!parseFloat(a[0], to.x) || !parseFloat(a[1], to.y) || !parseFloat(a[2], to.z))
        return io.error("navpath: X Y Z must be numbers");
    eng::GameObject* hero = eng::GameObject::findWithTag("hero");
    if (!hero) return io.error("navpath: no hero in the scene");
    eng::NavSystem* nav = eng::NavSystem::active();
    eng::NavMesh* mesh = nav ? nav->navMesh() : nullptr;
    std::vector<eng::Vec3> corners;
    bool complete = false;
    // A partial route counts as no path. A missing navigation system or mesh gives the same answer
    // and is not treated as an error.
    if (!mesh || !mesh->calculatePath(hero->transform().position(), to, corners, &complete) ||
        !complete) {
        io.print("no path");
        return true;
    }
    float length = 0;
    // Sums the straight legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 and prints
    // "navpath 7.00". Starting at 1 leaves the length at 0 for fewer than two corners.
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += glm::length(corners[i] - corners[i - 1]);
    char b[64];
    std::snprintf(b, sizeof b, "navpath %.2f", length);
    io.print(b);
    return true;
}
// Bakes the active scene's navigation afresh and writes it next to the scene, where the
// next start loads it instead of baking.
bool navbake(const Console::Args& a, Console::Io& io) {
    if (!a.empty()) return false;
    eng::Scene* scene = eng::World::current().activeScene();
    eng::NavSystem* nav = eng::NavSystem::active();
    if (!scene || !nav) return io.error("navbake: no scene");
    // The scene name becomes part of the file name below, so it is checked before a path is built
    // from it.
    if (!eng::ContentPaths::isSafeName(scene->name()))
        return io.error("navbake: the scene's name is not a plain file name");
    const nlohmann::json nj = scene->settings.value("navigation", nlohmann::json::object());
    // Navigation is switched off either by a plain false or by an object with "enabled" set to
    // false. A missing entry became an empty object above and so counts as enabled. The is_object
    // test must come first because value() throws on other JSON types.
    if (nj == false || (nj.is_object() && nj.value("enabled", true) == false)) {
        io.print("navbake " + scene->name() + " none");
        return true;
    }
    eng::NavBakeSettings settings;
    if (nj.is_object()) {
        std::vector<std::string> errors;
        // Only an object can override the default bake settings; of several errors the first is
        // reported, and nothing is baked.
        settings.read(nj, errors);
        if (!errors.empty()) return io.error("navbake: " + errors.front());
    }
    const auto file = eng::NavSystem::bakedFile(scene->name());
    if (!nav->bake(settings, scene) || !nav->navMesh()) {
        std::error_code ec;
        // The error_code overload keeps remove from throwing, and a file that was not there is no
        // problem.
        std::filesystem::remove(file, ec);  // nothing to walk on: no file to go stale
        io.print("navbake " + scene->name() + " none");
        return true;
    }
    std::string error;
    if (!nav->navMesh()->save(file, error)) return io.error("navbake: " + error);
    io.print("navbake " + scene->name() + " tiles " + std::to_string(nav->navMesh()->tileCount()) +
             " polygons " + std::to_string(nav->navMesh()->polygonCount()));
    return true;
}
}  // namespace

// Each entry takes the command's name, its usage text and its handler.
void registerCreaturesCommands() {
    Console::instance().add("navbake", "navbake", navbake);
    Console::instance().add("creatures", "creatures", creatures);
    Console::instance().add("navpath", "navpath X Y Z", navpath);
}

}  // namespace gh
