#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "engine/content/LoadContext.h"

namespace eng {

// Content may give a number the game owns (a state index, an item id) by its name. The
// engine knows neither: the game tells it which fields take such names and how to look them
// up. A domain (for the game: its game space) is chosen once per scene from the scene's
// description; kAnyDomain lets the game take the one that is running.
class NameResolver {
  public:
    static constexpr int kAnyDomain = -1;
    // The number of `name` in `field`, or nullopt with `why` set.
    using Lookup = std::function<std::optional<int>(
        const std::string& field, const std::string& name, int domain, std::string& why)>;
    using DomainOf = std::function<int(const Json& scene)>;

    static void install(std::set<std::string> fields, Lookup lookup, DomainOf domainOf);
    static void uninstall();

    static bool handles(const std::string& field);
    static int domainOf(const Json& scene);
    // `value` with its names (a string, or strings in a list) replaced by numbers, in
    // `scratch`; `value` itself when it has none. Null after reporting an unknown name.
    static const Json* resolve(const std::string& field, const Json& value, Json& scratch,
                               LoadContext& ctx);
};

}  // namespace eng
