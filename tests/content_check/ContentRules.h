#pragma once

#include <set>
#include <string>
#include <vector>

namespace eng {
class GameObject;
}

namespace contentcheck {

// What loaded content must keep to, beyond loading: read from the registries under content/.
struct ContentRules {
    std::set<std::string> tags;
    std::vector<int> valueCounts;  // per state of the scene's game space: values 0..n-1 exist

    static ContentRules forSpace(int space);
};

// One line per problem, naming the object: a tag no code knows, a touch target the crosshair
// can never hit (no collider of its own), two touch targets that announce the same name, a
// state value outside its catalogue entry in a touch action or a state-bound prop.
std::vector<std::string> checkObjects(const std::vector<eng::GameObject*>& objects,
                                      const ContentRules& rules);

}  // namespace contentcheck
