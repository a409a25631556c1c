#pragma once

// Reading field values from content. Codec<T>::read(json, value, context) reports problems
// through the context and leaves the value as it was.

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

struct StructType;
struct EnumType;

namespace detail {
const StructType* findStruct(std::type_index t);
const EnumType* findEnum(std::type_index t);
bool readStruct(const StructType& s, void* obj, const Json& j, LoadContext& ctx);
bool readEnum(const EnumType& e, int& out, const Json& j, LoadContext& ctx);
std::string typeName(std::type_index t);
// Resolves "#id" or "#id/child/path" against the id scope; reports and returns null when
// the id is unknown.
GameObject* resolveObject(const std::string& ref, const LoadContext::IdMap& ids, LoadContext& ctx,
                          const LoadContext::Position& at);
bool isReference(const Json& j);
enum class IntRead { ok, outOfRange, notInteger };
// An integral JSON number (also 3.0) within lo..hi, compared without any overflowing cast.
IntRead readInteger(const Json& j, long long lo, long long hi, long long& out);
// A finite number that fits a float; reports and returns false otherwise.
bool readFiniteFloat(const Json& j, float& v, LoadContext& ctx);
}  // namespace detail

template <class T, class Enable = void>
struct Codec {
    // Plain structs and enumerations registered with the type registry.
    static void read(const Json& j, T& v, LoadContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            const EnumType* e = detail::findEnum(typeid(T));
            int n = static_cast<int>(v);
            if (!e) {
                long long wide = 0;
                if (!j.is_number_integer() ||
                    detail::readInteger(j, INT32_MIN, INT32_MAX, wide) != detail::IntRead::ok) {
                    ctx.error("expected a number in the integer range");
                    return;
                }
                n = static_cast<int>(wide);
            } else if (!detail::readEnum(*e, n, j, ctx)) {
                return;
            }
            v = static_cast<T>(n);
        } else if constexpr (std::is_class_v<T>) {
            const StructType* s = detail::findStruct(typeid(T));
            if (!s) {
                ctx.error("no reader for values of type " + detail::typeName(typeid(T)));
                return;
            }
            detail::readStruct(*s, &v, j, ctx);
        } else {
            static_assert(sizeof(T) == 0, "no codec for this field type");
        }
    }
};

template <>
struct Codec<bool> {
    static void read(const Json& j, bool& v, LoadContext& ctx);
};
template <>
struct Codec<int> {
    static void read(const Json& j, int& v, LoadContext& ctx);
};
template <>
struct Codec<unsigned> {
    // Layer masks: a number, or a list of layer names.
    static void read(const Json& j, unsigned& v, LoadContext& ctx);
};
template <>
struct Codec<float> {
    static void read(const Json& j, float& v, LoadContext& ctx);
};
template <>
struct Codec<double> {
    static void read(const Json& j, double& v, LoadContext& ctx);
};
template <>
struct Codec<std::string> {
    static void read(const Json& j, std::string& v, LoadContext& ctx);
};
template <>
struct Codec<Vec2> {
    static void read(const Json& j, Vec2& v, LoadContext& ctx);
};
template <>
struct Codec<Vec3> {
    static void read(const Json& j, Vec3& v, LoadContext& ctx);
};
template <>
struct Codec<Vec4> {
    // Colours too: [r, g, b], [r, g, b, a] or "#rrggbb[aa]".
    static void read(const Json& j, Vec4& v, LoadContext& ctx);
};
template <>
struct Codec<Quat> {
    // Euler degrees [x, y, z].
    static void read(const Json& j, Quat& v, LoadContext& ctx);
};

template <class T>
struct Codec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& v, LoadContext& ctx) {
        if (!j.is_array()) {
            ctx.error("expected a list");
            return;
        }
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            auto scope = ctx.field("[" + std::to_string(i) + "]");
            Codec<T>::read(j[i], v[i], ctx);
        }
    }
};

// Weak references to objects ("#id"), their transforms or one of their components.
template <class T>
struct Codec<Ref<T>> {
    static void read(const Json& j, Ref<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!detail::isReference(j)) {
            ctx.error("expected an object reference \"#id\" or null");
            return;
        }
        auto ids = ctx.idScope();
        auto at = ctx.position();
        std::string ref = j.get<std::string>();
        Ref<T>* target = &v;
        ctx.defer([target, ids, at, ref, &ctx] {
            GameObject* go = detail::resolveObject(ref, *ids, ctx, at);
            if (!go) return;
            if constexpr (std::is_same_v<T, GameObject>) {
                target->reset(go);
            } else if constexpr (std::is_same_v<T, Transform>) {
                target->reset(&go->transform());
            } else {
                T* c = go->getComponent<T>();
                if (!c) {
                    ctx.errorAt(at, "object \"" + go->name + "\" (" + ref + ") has no " +
                                        detail::typeName(typeid(T)));
                    return;
                }
                target->reset(c);
            }
        });
    }
};

}  // namespace eng
