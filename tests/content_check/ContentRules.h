#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}
namespace gh {
struct HintDataNew;
}

namespace contentcheck {

// What loaded content must keep to, beyond loading: read from the registries under content/.
struct ContentRules {
    std::set<std::string> tags;
    std::vector<int> valueCounts;  // per state of the scene's game space: values 0..n-1 exist
    std::set<int> monologRows;     // rows of the monologue table with a text in every language
    std::set<int> uiRows;          // the same for the interface's table
    std::set<int> hintActions;     // action ids of the space's hint data
    std::string spaceName;         // "space0scene2"

    static ContentRules forSpace(int space);
};

// One line per problem, naming the object: a tag no code knows, a touch target the crosshair
// can never hit (no collider of its own), two touch targets that announce the same name, a
// state value outside its catalogue entry (touch actions, state-bound props, the value lists
// of monologue and sound components), a text row some language lacks, a hint action id the
// space's hint data does not hold, a portal whose linked portal does not link back.
// Run it on a scene as built, before its first frame: authoring props leave after it.
std::vector<std::string> checkObjects(const std::vector<eng::GameObject*>& objects,
                                      const ContentRules& rules);

// One line per problem of a space's hint data (its reader refuses an id listed twice): a
// frame text row some language lacks, an item the space does not have, a marker or panel
// template that does not exist.
std::vector<std::string> checkHints(const gh::HintDataNew& data, const ContentRules& rules,
                                    int itemCount);

// Where each object of a scene file was written, by its path ("Room/door"): the "src" key
// that generated scenes give their objects ("house.txt:123").
std::map<std::string, std::string> sourceLines(const nlohmann::json& scene);
// `problem` (a line of checkObjects) with the source line of its object appended, if known.
std::string withSource(const std::string& problem,
                       const std::map<std::string, std::string>& sources);

}  // namespace contentcheck
