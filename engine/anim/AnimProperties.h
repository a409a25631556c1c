#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// The animatable values of components, by the component's registered type name and a property
// name ("Image" + "color"). Modules register their own values, so clips can drive them without
// the animator knowing those modules.
class AnimProperties {
  public:
    enum class Kind { Float, Color, Vec3 };
    struct Property {
        Kind kind = Kind::Float;
        std::function<void(Component&, float)> setFloat;
        std::function<void(Component&, const Color&)> setColor;
        std::function<void(Component&, const Vec3&)> setVec3;
    };

    static void registerFloat(const std::string& componentType, const std::string& property,
                              std::function<void(Component&, float)> setter);
    static void registerColor(const std::string& componentType, const std::string& property,
                              std::function<void(Component&, const Color&)> setter);
    static void registerVec3(const std::string& componentType, const std::string& property,
                             std::function<void(Component&, const Vec3&)> setter);

    // Typed shorthands: the setter takes the concrete component.
    template <class C>
    static void registerFloat(const std::string& type, const std::string& property,
                              void (*setter)(C&, float)) {
        registerFloat(type, property,
                      [setter](Component& c, float v) { setter(static_cast<C&>(c), v); });
    }
    template <class C>
    static void registerColor(const std::string& type, const std::string& property,
                              void (*setter)(C&, const Color&)) {
        registerColor(type, property,
                      [setter](Component& c, const Color& v) { setter(static_cast<C&>(c), v); });
    }
    template <class C>
    static void registerVec3(const std::string& type, const std::string& property,
                             void (*setter)(C&, const Vec3&)) {
        registerVec3(type, property,
                     [setter](Component& c, const Vec3& v) { setter(static_cast<C&>(c), v); });
    }

    static const Property* find(const std::string& componentType, const std::string& property);
};

}  // namespace eng
