/*
 * Turns the names that content gives for states and items into the integers the game works with.
 * install() hands the engine's resolver the fields that may hold a name, the lookup itself and a
 * function that finds a scene's game space. The lookup uses the field to choose between items and
 * states, and the space to choose the table.
 */
#include "game/core/ContentNames.h"

#include <algorithm>

#include "engine/content/NameResolver.h"
#include "game/core/GameSettings.h"
#include "game/core/GameStates.h"
#include "game/inventory/Items.h"

namespace gh {

const std::set<std::string>& ContentNames::stateFields() {
    static const std::set<std::string> f = {"actionID",         "actionIdnew",   "actionIDAdd",
                                            "dementorActionID", "devkaActionID", "selfState",
                                            "myIndInGameStates"};
    return f;
}

const std::set<std::string>& ContentNames::itemFields() {
    static const std::set<std::string> f = {"itemForAddID", "itemForRemoveID", "totKeyId",
                                            "NeTotKeyId"};
    return f;
}

namespace {

// A play scene runs in the space its GameSpaceStarter starts: that is the space its states
// are read in, so its names are looked up there too. A scene without one (test rooms, menus)
// takes the space that is running when it loads.
int spaceOfScene(const eng::Json& scene) {
    // The first starter with an integer space wins; entries of another shape are passed over
    // without an error.
    for (const auto& o : scene.value("objects", eng::Json::array())) {
        if (!o.is_object() || !o.contains("components") || !o["components"].is_array()) continue;
        for (const auto& c : o["components"])
            if (c.is_object() && c.value("type", "") == "GameSpaceStarter" && c.contains("space") &&
                c["space"].is_number_integer())
                return c["space"].get<int>();
    }
    // With this value lookup() falls back to GameSettings::currGameSpace.
    return eng::NameResolver::kAnyDomain;
}

std::optional<int> lookup(const std::string& field, const std::string& name, int domain,
                          std::string& why) {
    const int space =
        domain == eng::NameResolver::kAnyDomain ? GameSettings::currGameSpace : domain;
    // The space indexes the item table below, so other values have to be turned down first.
    if (space != 0 && space != 1) {
        why = "names are looked up in game space 0 or 1, not " + std::to_string(space);
        return std::nullopt;
    }
    const std::string in = " in game space " + std::to_string(space);
    // An item gives its stored ind, while a state gives its position: the third name of a space
    // becomes 2.
    if (ContentNames::itemFields().count(field)) {
        for (const auto& item : Items::items()[static_cast<std::size_t>(space)])
            if (item.name == name) return item.ind;
        why = "no item \"" + name + "\"" + in;
        return std::nullopt;
    }
    const auto& names = space == 1 ? GameStates::space1Names() : GameStates::space0Names();
    const auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) return static_cast<int>(it - names.begin());
    why = "no state \"" + name + "\"" + in;
    return std::nullopt;
}

}  // namespace

void ContentNames::install() {
    std::set<std::string> fields = stateFields();
    // lookup() tests for item fields alone, so any other field installed here is read as a state
    // name.
    fields.insert(itemFields().begin(), itemFields().end());
    eng::NameResolver::install(std::move(fields), lookup, spaceOfScene);
}

}  // namespace gh
