/*
 * Checks loaded objects and hint data against the tables of one game space and returns the
 * problems as text, with an empty list meaning none were found. ContentRules::forSpace() gathers
 * the permitted tags, values, text rows and hint actions first, and checkObjects() and
 * checkHints() then compare against them. Problems about an object start with its path in quotes.
 * withSource() relies on that form to look the path up in the map that sourceLines() builds from
 * the scene's JSON, and adds where the object came from.
 */
#include "content_check/ContentRules.h"

#include <fstream>
#include <map>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/creatures/AtrohahZone1Script.h"
#include "game/creatures/DementorKillFrozeCollider.h"
#include "game/creatures/DementorKillZoneScript.h"
#include "game/creatures/MnogolikMainScript.h"
#include "game/creatures/MnogolikZone0Script.h"
#include "game/creatures/MouseZone1Script.h"
#include "game/creatures/NevidimkaZone1Script.h"
#include "game/interaction/TouchActionBase.h"
#include "game/interaction/TouchListener.h"
#include "game/portals/Portal.h"
#include "game/props/ActivePropSkinComponent.h"
#include "game/props/AnimatorPropSkinComponent.h"
#include "game/props/ChangeGameStates.h"
#include "game/props/MonologNetotKeyNew.h"
#include "game/props/MonologOnTouchScriptNew.h"
#include "game/props/MonologOnTriggerScriptNew.h"
#include "game/props/MovePropSkinComponent.h"
#include "game/props/PressListener.h"
#include "game/puzzles/DrawLanesMiniGameScript.h"
#include "game/ui/HintDataNew.h"
#include "game/ui/TextChangeLanguageListener.h"
#include "game/ui/TextDataSO.h"

namespace contentcheck {

namespace {
// The false turns off parse exceptions, so a file that is missing or malformed gives a discarded
// value.
nlohmann::json readJson(const std::string& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// Walks up from the object and puts each parent's name in front, which gives "Door/Leaf" for a
// Leaf under Door. collectSources() builds its keys in the same form, so the two must change
// together.
std::string pathOf(const eng::GameObject& go) {
    std::string p = go.name;
    for (const eng::Transform* t = go.transform().parent(); t; t = t->parent())
        p = t->gameObject().name + "/" + p;
    return p;
}

// Rows that hold a text in every language (row 0 is never shown).
std::set<int> fullRows(const std::string& folder) {
    std::set<int> rows;
    std::string error;
    // The interface texts come from ui(), while other folders are loaded by name. If there is no
    // table the set stays empty, and every row that content refers to is then reported as lacking
    // text.
    auto table = folder == "texts" ? gh::TextDataSO::ui() : gh::TextDataSO::load(folder, error);
    if (!table) return rows;
    for (int r = 1; r < table->textCount(); ++r) {
        bool all = true;
        // Stops at the first language without text, as one gap is enough to leave the row out.
        for (int lang = 0; lang < gh::TextDataSO::langCount && all; ++lang)
            all = !table->text(r, lang).empty();
        if (all) rows.insert(r);
    }
    return rows;
}
}  // namespace

// Space 1 picks its own data, and any other number gets that of space 0.
ContentRules ContentRules::forSpace(int space) {
    ContentRules r;
    const auto tags = readJson(std::string(GH_CONTENT_DIR) + "/tags.json");
    // Tag names are the keys; the values say what each is for. The engine adds its own two.
    const auto listed = tags.value("tags", nlohmann::json::object());
    for (const auto& [name, what] : listed.items()) r.tags.insert(name);
    // The engine's other tag, "Untagged", is let through by checkObjects() itself and so is not in
    // the set.
    r.tags.insert("MainCamera");
    r.spaceName = space == 1 ? "space1scene3" : "space0scene2";
    const std::string& spaceName = r.spaceName;
    const auto cat =
        readJson(std::string(GH_CONTENT_DIR) + "/resources/GameStates/" + spaceName + ".json");
    // A state's number is its position in this array, so the order must be kept. A state without
    // "stateValue" counts 0, and then no value is accepted for it.
    for (const auto& s : cat.value("states", nlohmann::json::array()))
        r.valueCounts.push_back(
            static_cast<int>(s.value("stateValue", nlohmann::json::array()).size()));
    r.monologRows = fullRows("texts/monolog");
    r.uiRows = fullRows("texts");
    std::string error;
    // If the hint data cannot be loaded the set stays empty, and any action id from 0 up is
    // reported.
    if (auto hints = gh::HintDataNew::load(spaceName, error))
        for (const auto& a : hints->hintDataList) r.hintActions.insert(a.actionInd);
    return r;
}

// Collects all problems and does not stop at the first: object by object in the order given, then
// the repeated touch names. The pointers must not be null.
std::vector<std::string> checkObjects(const std::vector<eng::GameObject*>& objects,
                                      const ContentRules& rules) {
    std::vector<std::string> out;
    auto problem = [&](const eng::GameObject& go, const std::string& what) {
        out.push_back("object \"" + pathOf(go) + "\": " + what);
    };
    // Value 0 is refused, and the count itself is one past the end: a state with 4 entries accepts
    // 1, 2 and 3. The state is checked before it is used as an index, so -1 or a number past the
    // table simply fails.
    auto valueOk = [&](int state, int value) {
        return state >= 0 && state < static_cast<int>(rules.valueCounts.size()) && value >= 1 &&
               value < rules.valueCounts[static_cast<std::size_t>(state)];
    };
    auto value = [&](const eng::GameObject& go, const char* what, int state, int v) {
        if (!valueOk(state, v))
            problem(go, std::string(what) + " " + std::to_string(v) + " is not a value of state " +
                            std::to_string(state));
    };
    auto values = [&](const eng::GameObject& go, const char* what, int state,
                      const std::vector<int>& list) {
        for (int v : list) value(go, what, state, v);
    };
    auto monolog = [&](const eng::GameObject& go, const char* field, int row) {
        if (!rules.monologRows.count(row))
            problem(go, std::string(field) + ": monologue row " + std::to_string(row) +
                            " has no text in some language");
    };
    // -1 is "reports no action".
    auto hint = [&](const eng::GameObject& go, const char* field, int id) {
        // Any negative id passes, while 0 is looked up like the rest.
        if (id >= 0 && !rules.hintActions.count(id))
            problem(go, std::string(field) + ": hint action " + std::to_string(id) +
                            " is not in the game space's hint data");
    };
    std::map<std::string, int> touchNames;
    for (const eng::GameObject* go : objects) {
        if (go->tag != "Untagged" && !rules.tags.count(go->tag))
            problem(*go, "tag \"" + go->tag + "\" is not in content/tags.json");
        if (const auto* t = go->getComponent<gh::TouchListener>()) {
            if (!go->getComponent<eng::Collider>())
                problem(*go,
                        "a touch target with no collider of its own: it can never be aimed at");
            // Counted by bare name and not by path, so two handles under different doors count as
            // the same name.
            ++touchNames[go->name];
            // The listener says which state is meant and the actions hold the values, so both are
            // needed to check one.
            for (const auto* a : go->getComponents<gh::TouchActionBase>()) {
                value(*go, "action start value", t->actionID, a->currtState);
                value(*go, "action target value", t->actionID, a->targetState);
                // The additional action has a state of its own. Its fields are checked just when
                // the flag is on, so values left in them otherwise are not reported.
                if (a->needAdditionalAction)
                    value(*go, "additional target value", a->actionIDAdd, a->targetStateAdd);
                hint(*go, "actionComplete", a->actionComplete);
            }
        }
        // An object may carry several of these components, and every entry of each is checked.
        // This type keeps its state in `actionIdnew`, the next two in `actionID`.
        for (const auto* m : go->getComponents<gh::MovePropSkinComponent>())
            for (const auto& e : m->stateValue) value(*go, "prop value", m->actionIdnew, e.value);
        for (const auto* m : go->getComponents<gh::ActivePropSkinComponent>())
            for (const auto& e : m->stateValue) value(*go, "prop value", m->actionID, e.value);
        for (const auto* m : go->getComponents<gh::AnimatorPropSkinComponent>())
            for (const auto& e : m->stateValue) value(*go, "prop value", m->actionID, e.value);
        for (const auto* p : go->getComponents<gh::PressListener>())
            values(*go, "listed value", p->actionID, p->statesAr);
        if (const auto* m = go->getComponent<gh::MonologOnTriggerScriptNew>()) {
            values(*go, "listed value", m->actionID, m->statesAr);
            // The new value belongs to the same state as the listed ones and matters just when the
            // flag is set.
            if (m->needChangeState) value(*go, "new value", m->actionID, m->newState);
            monolog(*go, "monologInd", m->monologInd);
        }
        if (const auto* c = go->getComponent<gh::ChangeGameStates>())
            value(*go, "target value", c->actionID, c->targetState);
        if (const auto* m = go->getComponent<gh::MonologOnTouchScriptNew>())
            monolog(*go, "monologInd", m->monologInd);
        if (const auto* m = go->getComponent<gh::MonologNetotKeyNew>()) {
            monolog(*go, "monologIndNetotKey", m->monologIndNetotKey);
            monolog(*go, "monologIndNOther", m->monologIndNOther);
        }
        if (const auto* d = go->getComponent<gh::DementorKillZoneScript>())
            if (d->monologIndAfterSpawn > 0)
                monolog(*go, "monologIndAfterSpawn", d->monologIndAfterSpawn);
        // Interface texts have their own table, so the row is looked up in `uiRows` and not among
        // the monologues.
        if (const auto* l = go->getComponent<gh::TextChangeLanguageListener>())
            if (!rules.uiRows.count(l->textInd))
                problem(*go, "textInd: interface row " + std::to_string(l->textInd) +
                                 " has no text in some language");
        // Both ids may be negative, which hint() accepts as no action.
        if (const auto* c = go->getComponent<gh::MnogolikMainScript>()) {
            hint(*go, "actionIndFroze", c->actionIndFroze);
            hint(*go, "actionIndRazbil", c->actionIndRazbil);
        }
        if (const auto* c = go->getComponent<gh::MnogolikZone0Script>()) {
            hint(*go, "actionIndFroze", c->actionIndFroze);
            hint(*go, "actionIndRazbil", c->actionIndRazbil);
        }
        if (const auto* c = go->getComponent<gh::DementorKillFrozeCollider>())
            hint(*go, "actionInd", c->actionInd);
        if (const auto* c = go->getComponent<gh::AtrohahZone1Script>())
            hint(*go, "actionInd", c->actionInd);
        if (const auto* c = go->getComponent<gh::MouseZone1Script>())
            hint(*go, "actionInd", c->actionInd);
        if (const auto* c = go->getComponent<gh::NevidimkaZone1Script>()) {
            hint(*go, "actionInd", c->actionInd);
            hint(*go, "actionIndOnRazbilKirka", c->actionIndOnRazbilKirka);
        }
        if (const auto* c = go->getComponent<gh::DrawLanesMiniGameScript>())
            hint(*go, "showHintActionID", c->showHintActionID);
        // Links must be mutual. If A points to B and B points to C, A is reported because B does
        // not lead back to it.
        if (const auto* p = go->getComponent<gh::Portal>()) {
            const gh::Portal* other = p->linkedPortal.get();
            if (!other)
                problem(*go, "a portal with no linked portal");
            else if (other->linkedPortal.get() != p)
                problem(*go, "its linked portal \"" + pathOf(other->gameObject()) +
                                 "\" does not link back to it");
        }
    }
    // Runs after all objects have been counted and gives one line per repeated name, in
    // alphabetical order. These lines do not start with an object's path, so withSource() returns
    // them unchanged.
    for (const auto& [name, n] : touchNames)
        if (n > 1)
            out.push_back("touch target name \"" + name + "\" is used " + std::to_string(n) +
                          " times: a press would reach every listener of that name");
    return out;
}

// `itemCount` is the highest valid item number, as items are counted from 1.
std::vector<std::string> checkHints(const gh::HintDataNew& data, const ContentRules& rules,
                                    int itemCount) {
    std::vector<std::string> out;
    for (const auto& a : data.hintDataList) {
        const std::string at = "hint action " + std::to_string(a.actionInd) + ": ";
        for (std::size_t f = 0; f < a.hintItemData.size(); ++f) {
            const auto& frame = a.hintItemData[f];
            // Frames are numbered from 1 in the messages, so index 0 is "frame 1".
            const std::string where = at + "frame " + std::to_string(f + 1) + ": ";
            // Zero means the frame has no text. It has to be let through here, because row 0 is
            // not in `uiRows`.
            if (frame.textInd != 0 && !rules.uiRows.count(frame.textInd))
                out.push_back(where + "text row " + std::to_string(frame.textInd) +
                              " has no text in some language");
            // With 5 items, 1 to 5 pass while 0 and 6 are reported. A frame that uses no item may
            // hold any number.
            if (frame.needUseItem && (frame.itemToUse < 1 || frame.itemToUse > itemCount))
                out.push_back(where + "item " + std::to_string(frame.itemToUse) +
                              " is not an item of the space");
            // Markers lie directly under "hints/", while panels are looked for in a subfolder
            // named after the space, such as hints/space1scene3/.
            for (const auto& m : frame.indicatorItem)
                if (!eng::Resources::exists<eng::Template>("hints/" + m.indicatorName))
                    out.push_back(where + "no marker template hints/" + m.indicatorName);
            const std::string panel = "hints/" + rules.spaceName + "/" + frame.canvasPanelName;
            if (frame.needShowCanavsPanel && !eng::Resources::exists<eng::Template>(panel))
                out.push_back(where + "no panel template " + panel);
        }
    }
    return out;
}

namespace {
// Goes down the tree depth first and adds to `out` under each object's path. An object without
// "src" adds no entry, but its name still becomes part of its children's paths. If two objects
// share a path, the later one replaces the earlier.
void collectSources(const nlohmann::json& d, const std::string& parent,
                    std::map<std::string, std::string>& out) {
    if (!d.is_object()) return;
    std::string name = d.value("name", std::string());
    if (name.empty()) name = d.value("template", std::string("GameObject"));
    // An instance without a name of its own is named by its template's root; the source line
    // is then found through the parent's.
    const std::string path = parent.empty() ? name : parent + "/" + name;
    if (d.contains("src") && d["src"].is_string()) out[path] = d["src"].get<std::string>();
    if (d.contains("children") && d["children"].is_array())
        for (const auto& c : d["children"]) collectSources(c, path, out);
}
}  // namespace

// Starts each root object with an empty parent path. JSON that is not an object or has no
// "objects" array gives an empty map.
std::map<std::string, std::string> sourceLines(const nlohmann::json& scene) {
    std::map<std::string, std::string> out;
    if (scene.is_object() && scene.contains("objects") && scene["objects"].is_array())
        for (const auto& o : scene["objects"]) collectSources(o, "", out);
    return out;
}

std::string withSource(const std::string& problem,
                       const std::map<std::string, std::string>& sources) {
    const std::string lead = "object \"";
    // Lines of another kind, such as those from checkHints(), come back as they are.
    if (problem.rfind(lead, 0) != 0) return problem;
    const auto end = problem.find('"', lead.size());
    if (end == std::string::npos) return problem;
    std::string path = problem.substr(lead.size(), end - lead.size());
    // The nearest object on the path that carries a source line.
    for (;;) {
        if (auto it = sources.find(path); it != sources.end())
            return problem + " (" + it->second + ")";
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) return problem;
        path.resize(slash);
    }
}

}  // namespace contentcheck
