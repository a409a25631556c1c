#include "content_check/ContentRules.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/interaction/TouchActionBase.h"
#include "game/interaction/TouchListener.h"
#include "game/props/ActivePropSkinComponent.h"
#include "game/props/AnimatorPropSkinComponent.h"
#include "game/props/MovePropSkinComponent.h"

namespace contentcheck {

namespace {
nlohmann::json readJson(const std::string& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string pathOf(const eng::GameObject& go) {
    std::string p = go.name;
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}
}  // namespace

ContentRules ContentRules::forSpace(int space) {
    ContentRules r;
    const auto tags = readJson(std::string(GH_CONTENT_DIR) + "/tags.json");
    // Tag names are the keys; the values say what each is for. The engine adds its own two.
    const auto listed = tags.value("tags", nlohmann::json::object());
    for (const auto& [name, what] : listed.items()) r.tags.insert(name);
    r.tags.insert("MainCamera");
    const auto cat = readJson(std::string(GH_CONTENT_DIR) + "/resources/GameStates/" +
                              (space == 1 ? "space1scene3" : "space0scene2") + ".json");
    for (const auto& s : cat.value("states", nlohmann::json::array()))
        r.valueCounts.push_back(
            static_cast<int>(s.value("stateValue", nlohmann::json::array()).size()));
    return r;
}

std::vector<std::string> checkObjects(const std::vector<eng::GameObject*>& objects,
                                      const ContentRules& rules) {
    std::vector<std::string> out;
    auto problem = [&](const eng::GameObject& go, const std::string& what) {
        out.push_back("object \"" + pathOf(go) + "\": " + what);
    };
    auto valueOk = [&](int state, int value) {
        return state >= 0 && state < static_cast<int>(rules.valueCounts.size()) && value >= 1 &&
               value < rules.valueCounts[static_cast<std::size_t>(state)];
    };
    std::map<std::string, int> touchNames;
    for (const eng::GameObject* go : objects) {
        if (go->tag != "Untagged" && !rules.tags.count(go->tag))
            problem(*go, "tag \"" + go->tag + "\" is not in content/tags.json");
        if (const auto* t = go->getComponent<gh::TouchListener>()) {
            if (!go->getComponent<eng::Collider>())
                problem(*go,
                        "a touch target with no collider of its own: it can never be aimed at");
            ++touchNames[go->name];
            for (const auto* a : go->getComponents<gh::TouchActionBase>()) {
                if (!valueOk(t->actionID, a->currtState))
                    problem(*go, "action start value " + std::to_string(a->currtState) +
                                     " is not a value of state " + std::to_string(t->actionID));
                if (!valueOk(t->actionID, a->targetState))
                    problem(*go, "action target value " + std::to_string(a->targetState) +
                                     " is not a value of state " + std::to_string(t->actionID));
            }
        }
        for (const auto* m : go->getComponents<gh::MovePropSkinComponent>())
            for (const auto& e : m->stateValue)
                if (!valueOk(m->actionIdnew, e.value))
                    problem(*go, "prop value " + std::to_string(e.value) +
                                     " is not a value of state " + std::to_string(m->actionIdnew));
    }
    for (const auto& [name, n] : touchNames)
        if (n > 1)
            out.push_back("touch target name \"" + name + "\" is used " + std::to_string(n) +
                          " times: a press would reach every listener of that name");
    return out;
}

}  // namespace contentcheck
