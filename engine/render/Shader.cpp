/*
 * Holds the built-in shaders in a fixed table built on first use, and looks them up by exact,
 * case-sensitive name.
 */
#include "engine/render/Shader.h"

#include <map>

namespace eng {

namespace {
const std::map<std::string, std::shared_ptr<const Shader>>& table() {
    static const auto t = [] {
        std::map<std::string, std::shared_ptr<const Shader>> m;
        // One object under two names: find("Standard")->name() gives "Lit".
        auto lit = std::make_shared<const Shader>("Lit", Shader::Kind::Lit);
        m["Lit"] = lit;
        m["Standard"] = lit;
        m["Unlit"] = std::make_shared<const Shader>("Unlit", Shader::Kind::Unlit);
        m["PortalScreen"] =
            std::make_shared<const Shader>("PortalScreen", Shader::Kind::PortalScreen);
        m["Outline"] = std::make_shared<const Shader>("Outline", Shader::Kind::Outline);
        return m;
    }();
    return t;
}
}  // namespace

std::shared_ptr<const Shader> Shader::find(const std::string& name) {
    const auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second;
}

// Written out separately from the table and in its own order, so a new shader has to be added in
// both places.
const std::vector<std::string>& Shader::names() {
    static const std::vector<std::string> n = {"Lit", "Standard", "Unlit", "PortalScreen",
                                               "Outline"};
    return n;
}

}  // namespace eng
