/*
 * Stores a material's parameters by name, each slot holding one typed value. The setters replace
 * the whole slot, and the getters go through property(), falling back to defaultValue() for
 * numbers and to null for textures when a name was never set. Numbers of any type share one Vec4,
 * so they can be read back as another type.
 */
#include "engine/render/Material.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace eng {

// A null argument is replaced by the default shader, but the public shader field can still be set
// to null later.
Material::Material(std::shared_ptr<const Shader> s)
    : shader(s ? std::move(s) : Shader::defaultShader()) {}

Vec4 Material::defaultValue(const std::string& name) {
    if (name == "_Color") return Vec4(1.0f);
    if (name == "_MainTex_ST") return {1, 1, 0, 0};
    return Vec4(0.0f);
}

void Material::setColor(const std::string& name, const Color& c) {
    setVector(name, c);
}

void Material::setFloat(const std::string& name, float v) {
    Property& p = props_[name];
    // Clearing the slot first releases a texture it held under an earlier type and zeroes the
    // unused components.
    p = {};
    p.type = Property::Type::Float;
    p.value.x = v;
}

void Material::setInt(const std::string& name, int v) {
    Property& p = props_[name];
    p = {};
    p.type = Property::Type::Int;
    // Kept as a float, so whole numbers are exact only up to 2^24: 16777217 reads back as
    // 16777216.
    p.value.x = static_cast<float>(v);
}

void Material::setVector(const std::string& name, const Vec4& v) {
    Property& p = props_[name];
    p = {};
    p.type = Property::Type::Vector;
    p.value = v;
}

void Material::setTexture(const std::string& name, std::shared_ptr<const Texture> t) {
    Property& p = props_[name];
    p = {};
    p.type = Property::Type::Texture;
    p.texture = std::move(t);
}

void Material::setTexture(const std::string& name, std::shared_ptr<const RenderTexture> t) {
    Property& p = props_[name];
    p = {};
    p.type = Property::Type::RenderTexture;
    p.renderTexture = std::move(t);
}

const Material::Property* Material::property(const std::string& name) const {
    auto it = props_.find(name);
    return it == props_.end() ? nullptr : &it->second;
}

// Compares by identity, not by content.
bool Material::samples(const RenderTexture* rt) const {
    for (const auto& [name, p] : props_)
        if (p.type == Property::Type::RenderTexture && p.renderTexture.get() == rt) return true;
    return false;
}

Color Material::getColor(const std::string& name) const {
    return getVector(name);
}

float Material::getFloat(const std::string& name) const {
    const Property* p = property(name);
    return p ? p->value.x : defaultValue(name).x;
}

int Material::getInt(const std::string& name) const {
    const Property* p = property(name);
    // The cast drops the fraction, so a float of 2.7 reads as 2.
    return static_cast<int>(p ? p->value.x : defaultValue(name).x);
}

Vec4 Material::getVector(const std::string& name) const {
    const Property* p = property(name);
    if (!p) return defaultValue(name);
    // A number read as a vector gives it in x, as shaders see a scalar.
    return p->type == Property::Type::Vector ? p->value : Vec4(p->value.x, 0, 0, 0);
}

std::shared_ptr<const Texture> Material::getTexture(const std::string& name) const {
    const Property* p = property(name);
    // Also null when the slot holds another type, a render texture included.
    return p ? p->texture : nullptr;
}

std::shared_ptr<const RenderTexture> Material::getRenderTexture(const std::string& name) const {
    const Property* p = property(name);
    return p ? p->renderTexture : nullptr;
}

}  // namespace eng
