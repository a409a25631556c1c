/*
 * Swaps names in content values for numbers through callbacks held in one process-wide slot. Until
 * install fills that slot, and again after uninstall, values pass through unchanged and each scene
 * gets kAnyDomain.
 */
#include "engine/content/NameResolver.h"

namespace eng {

namespace {
struct Installed {
    std::set<std::string> fields;
    NameResolver::Lookup lookup;
    NameResolver::DomainOf domainOf;
};
Installed& installed() {
    static Installed i;
    return i;
}

bool hasName(const Json& v) {
    if (v.is_string()) return true;
    if (!v.is_array()) return false;
    for (const auto& e : v)
        if (e.is_string()) return true;
    return false;
}
}  // namespace

void NameResolver::install(std::set<std::string> fields, Lookup lookup, DomainOf domainOf) {
    installed() = {std::move(fields), std::move(lookup), std::move(domainOf)};
}

void NameResolver::uninstall() {
    installed() = {};
}

bool NameResolver::handles(const std::string& field) {
    return installed().lookup && installed().fields.count(field) > 0;
}

int NameResolver::domainOf(const Json& scene) {
    return installed().domainOf ? installed().domainOf(scene) : kAnyDomain;
}

// The result may point into `value` or `scratch`, so both must outlive its use.
const Json* NameResolver::resolve(const std::string& field, const Json& value, Json& scratch,
                                  LoadContext& ctx) {
    if (!handles(field) || !hasName(value)) return &value;
    // A failed lookup clears this flag but the loop goes on, so a list with two unknown names
    // reports both before null is returned.
    bool ok = true;
    auto one = [&](const Json& v) -> Json {
        // Non-strings are kept in place: if "open" resolves to 2, ["open", 5] becomes [2, 5].
        if (!v.is_string()) return v;
        std::string why;
        if (auto n = installed().lookup(field, v.get<std::string>(), ctx.nameDomain(), why))
            return *n;
        ctx.error(why);
        ok = false;
        return v;
    };
    if (value.is_string()) {
        scratch = one(value);
    } else {
        scratch = Json::array();
        for (const auto& e : value) scratch.push_back(one(e));
    }
    return ok ? &scratch : nullptr;
}

}  // namespace eng
