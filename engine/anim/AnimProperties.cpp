/*
 * Maps a component type name and a property name to a typed setter in one table shared by the
 * whole program. Registration fills it, and the clip reader looks a property up once while parsing
 * and keeps the pointer in its curve.
 */
#include "engine/anim/AnimProperties.h"

#include <map>
#include <utility>

namespace eng {

namespace {
// Built on first use, so registration works however early it is called. Map entries do not move
// when others are added, so pointers handed out by find stay valid.
std::map<std::pair<std::string, std::string>, AnimProperties::Property>& table() {
    static std::map<std::pair<std::string, std::string>, AnimProperties::Property> t;
    return t;
}
}  // namespace

void AnimProperties::registerFloat(const std::string& componentType, const std::string& property,
                                   std::function<void(Component&, float)> setter) {
    Property p;
    p.kind = Kind::Float;
    p.setFloat = std::move(setter);
    // A second registration of the same pair replaces the setter in place, also for curves that
    // already point at it.
    table()[{componentType, property}] = std::move(p);
}

void AnimProperties::registerColor(const std::string& componentType, const std::string& property,
                                   std::function<void(Component&, const Color&)> setter) {
    Property p;
    p.kind = Kind::Color;
    p.setColor = std::move(setter);
    table()[{componentType, property}] = std::move(p);
}

void AnimProperties::registerVec3(const std::string& componentType, const std::string& property,
                                  std::function<void(Component&, const Vec3&)> setter) {
    Property p;
    p.kind = Kind::Vec3;
    p.setVec3 = std::move(setter);
    table()[{componentType, property}] = std::move(p);
}

const AnimProperties::Property* AnimProperties::find(const std::string& componentType,
                                                     const std::string& property) {
    auto it = table().find({componentType, property});
    return it == table().end() ? nullptr : &it->second;
}

}  // namespace eng
