/*
 * Turns a template and an instance's values into the description to build. The declared defaults
 * are copied and overlaid with the given values, then a copy of the root is walked and parameter
 * strings in it are replaced. A template that declares nothing, is given nothing and refers to
 * nothing is handed back without a copy.
 */
#include "engine/content/TemplateParams.h"

#include <string_view>

namespace eng {

namespace {

// "$name" with a name of letters, digits and '_': other strings that begin with '$' are text.
bool isParamRef(const Json& v, std::string_view& name) {
    if (!v.is_string()) return false;
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() < 2 || s[0] != '$') return false;
    for (std::size_t i = 1; i < s.size(); ++i) {
        const char c = s[i];
        // A digit cannot come first, so "$5" stays plain text while "$item2" is a reference.
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                        (i > 1 && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    // The view points into the string held by v, so it must not be used once v is overwritten.
    name = std::string_view(s).substr(1);
    return true;
}

bool usesParams(const Json& j) {
    std::string_view n;
    if (isParamRef(j, n)) return true;
    if (j.is_structured())
        for (const auto& e : j)
            if (usesParams(e)) return true;
    return false;
}

struct Substitution {
    const Json& values;
    LoadContext& ctx;
    bool ok = true;

    // `object` is the path of the nearest object description, `field` the place inside it.
    void walk(Json& j, const std::string& object, const std::string& field) {
        std::string_view n;
        if (isParamRef(j, n)) {
            auto it = values.find(std::string(n));
            if (it == values.end()) {
                ctx.error("object \"" + object + "\", field \"" + field + "\": no parameter \"" +
                          std::string(n) + "\" is declared in the template's \"params\"");
                ok = false;
            } else {
                // The value keeps its JSON type, so 50 arrives as a number. It is not walked
                // again: a value reading "$other" stays that string here.
                j = *it;
            }
            return;
        }
        if (j.is_array()) {
            // Only the last eight characters count, so a nested "x.children" also starts new
            // object paths. An unnamed third child of "Door" is then reported as "Door/[2]".
            const bool objects =
                field.size() >= 8 && field.compare(field.size() - 8, 8, "children") == 0;
            for (std::size_t i = 0; i < j.size(); ++i) {
                Json& e = j[i];
                if (objects && e.is_object())
                    walk(e, object + "/" + e.value("name", "[" + std::to_string(i) + "]"), "");
                else
                    walk(e, object, field + "[" + std::to_string(i) + "]");
            }
        } else if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it)
                walk(it.value(), object, field.empty() ? it.key() : field + "." + it.key());
        }
    }
};

}  // namespace

const Json* TemplateParams::expand(const Template& tpl, const Json* given, Json& scratch,
                                   LoadContext& at, LoadContext& inner) {
    const Json& root = tpl.root;
    const bool declares = root.is_object() && root.contains("params");
    // A negative value means not scanned yet; the answer is kept on the template, so the tree is
    // searched once, not for each instance.
    if (tpl.usesParams < 0) tpl.usesParams = usesParams(root) ? 1 : 0;
    // Given values rule out the shortcut even if nothing is declared, so that unknown names are
    // still reported below.
    if (!declares && !given && tpl.usesParams == 0) return &root;
    bool ok = true;
    Json values = Json::object();
    if (declares) {
        if (!root["params"].is_object()) {
            inner.error(
                "\"params\" declares the template's parameters with their defaults: "
                "an object");
            return nullptr;
        }
        values = root["params"];
    }
    if (given) {
        if (!given->is_object()) {
            at.error("expected an object of parameter values");
            return nullptr;
        }
        for (auto it = given->begin(); it != given->end(); ++it) {
            if (!values.contains(it.key())) {
                at.error("the template " + tpl.path + " has no parameter \"" + it.key() + "\"");
                ok = false;
                continue;
            }
            values[it.key()] = it.value();
        }
    }
    // A null default marks a required parameter. A null written by the instance itself counts as
    // given and is accepted.
    for (auto it = values.begin(); it != values.end(); ++it)
        if (it.value().is_null() && !(given && given->contains(it.key()))) {
            at.error("the template " + tpl.path + " needs a value for its parameter \"" + it.key() +
                     "\"");
            ok = false;
        }
    if (!ok) return nullptr;
    // The returned pointer is to scratch, which the caller must keep alive while using it.
    // "params" is removed before the walk, so the declarations are neither substituted nor built;
    // values holds its own copy of them.
    scratch = root;
    scratch.erase("params");
    Substitution s{values, inner};
    s.walk(scratch, scratch.value("name", tpl.path), "");
    return s.ok ? &scratch : nullptr;
}

}  // namespace eng
