/*
 * Lets content add, find, fill and call C++ classes through descriptions that hide their types. A
 * registration creates or reuses a description and returns a builder, whose chained calls wrap
 * member pointers in lambdas stored there. Fields are read by the Codec of their type, and
 * operations take their argument out of a variant. A base type must be registered before a derived
 * one that takes over its entries.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/content/LoadContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectCopy.h"

namespace eng {

// The argument of a bound operation (button click, callback list entry, animation event).
using Arg = std::variant<std::monostate, int, float, std::string, bool, Ref<GameObject>>;
// The kinds stand in the same order as the alternatives of Arg, from monostate to the object
// reference.
enum class ArgKind { None, Int, Float, String, Bool, Object };
const char* argKindName(ArgKind k);

// Type-erased access to one field. `merge` is empty unless the field is a vector of
// default-constructible class types, so test it before calling.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    // Lists of records only: updates the entries whose `key` field equals an item's, field
    // by field, and appends the items that match none.
    std::function<void(Component&, const std::string& key, const Json& items, LoadContext&)> merge;
};

// `call` expects the alternative of Arg that `arg` names; with another one std::get throws
// std::bad_variant_access. For ArgKind::None the argument is ignored.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Arg&)> call;
};

// One registered component class. `add` is empty for a class that is abstract or has no default
// constructor, so test it before calling.
struct ComponentType {
    std::string name;
    // std::type_index has no default constructor; void stands in until addComponentType sets the
    // real type.
    std::type_index type = typeid(void);
    std::function<Component*(GameObject&)> add;
    std::function<Component*(const GameObject&)> find;
    std::function<std::vector<Component*>(const GameObject&)> findAll;
    std::unordered_map<std::string, FieldInfo> fields;  // own and inherited
    std::unordered_map<std::string, OperationInfo> ops;
    const FieldInfo* field(const std::string& n) const;
    const OperationInfo* op(const std::string& n) const;
};

// A plain struct reached through void pointers. The stored lambdas cast them back unchecked, so
// the pointer must be to the very type registered.
struct StructType {
    std::string name;
    std::unordered_map<std::string, std::function<void(void*, const Json&, LoadContext&)>> fields;
    // The plain (number, text, flag) fields as JSON: what a list can be merged by.
    std::unordered_map<std::string, std::function<Json(const void*)>> keys;
};

struct EnumType {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

template <class T>
class ComponentBuilder;
template <class T>
class StructBuilder;

// Every type that content can name: components with their fields and operations, plain
// structs used as field values, and enumerations (by name or number).
class TypeRegistry {
  public:
    static TypeRegistry& instance();

    template <class T>
    ComponentBuilder<T> component(const std::string& name);
    template <class T>
    StructBuilder<T> structure(const std::string& name);
    template <class E>
    void enumeration(const std::string& name, std::vector<std::pair<std::string, int>> values) {
        // Registering an enumeration again replaces its whole list, while components and structs
        // keep their entries and add to them.
        enums_[typeid(E)] = EnumType{name, std::move(values)};
    }

    const ComponentType* find(const std::string& name) const;
    const ComponentType* find(std::type_index t) const;
    template <class T>
    const ComponentType* find() const {
        return find(std::type_index(typeid(T)));
    }
    const StructType* findStruct(std::type_index t) const;
    const EnumType* findEnum(std::type_index t) const;
    // The registered name of T, or a readable fallback.
    template <class T>
    std::string nameOf() const {
        if (auto* c = find<T>()) return c->name;
        return demangle(typeid(T).name());
    }
    static std::string demangle(const char* mangled);
    std::vector<std::string> componentNames() const;

  private:
    ComponentType& addComponentType(const std::string& name, std::type_index t);
    std::unordered_map<std::string, std::unique_ptr<ComponentType>> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::unordered_map<std::type_index, StructType> structs_;
    std::unordered_map<std::type_index, EnumType> enums_;

    template <class T>
    friend class ComponentBuilder;
    template <class T>
    friend class StructBuilder;
};

}  // namespace eng

#include "engine/content/Codecs.h"

namespace eng {

namespace detail {
// Maps an operation's parameter type to its ArgKind and to the way it is taken out of an Arg. The
// primary template has no definition, so an operation with an unsupported parameter type does not
// compile.
template <class A>
struct ArgTraits;
template <>
struct ArgTraits<void> {
    static constexpr ArgKind kind = ArgKind::None;
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int get(const Arg& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float get(const Arg& a) { return std::get<float>(a); }
};
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool get(const Arg& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& get(const Arg& a) { return std::get<std::string>(a); }
};
template <>
struct ArgTraits<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // The reference is resolved at the moment of the call, not when the operation is bound.
    static GameObject* get(const Arg& a) { return std::get<Ref<GameObject>>(a).get(); }
};
template <>
struct ArgTraits<Ref<GameObject>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<GameObject> get(const Arg& a) { return std::get<Ref<GameObject>>(a); }
};
// Strips const and references, so a method taking const std::string& uses the std::string traits.
template <class A>
using ArgOf = ArgTraits<std::remove_cvref_t<A>>;

// A list field whose entries may be records (registered structs; checked when merged).
template <class M>
struct IsRecordList : std::false_type {};
// std::vector<int> gives false, but std::vector<std::string> gives true, since a string is a class
// too. mergeRecords then reports such a list at run time if no struct is registered for its
// entries.
template <class R, class A>
struct IsRecordList<std::vector<R, A>>
    : std::bool_constant<std::is_class_v<R> && std::is_default_constructible_v<R>> {};

// Merges `items` into a list of records of type `record` (see FieldInfo::merge).
void mergeRecords(std::type_index record, std::size_t count,
                  const std::function<void*(std::size_t)>& at, const std::function<void*()>& append,
                  const std::string& key, const Json& items, LoadContext& ctx);
}  // namespace detail

// Fills one ComponentType through chained calls. `field`, `property` and `op` assign by name, so
// the last registration of a name wins.
template <class T>
class ComponentBuilder {
  public:
    explicit ComponentBuilder(ComponentType& t) : t_(t) {}

    // Takes over the fields and operations of a registered base type.
    template <class B>
    ComponentBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        const ComponentType* b = TypeRegistry::instance().find<B>();
        if (b) {
            // emplace keeps an entry that exists: names registered before this call stay, and
            // those registered after it replace the inherited ones. The entries are copied, so
            // anything added to the base later does not reach T, and an unregistered base adds
            // nothing.
            for (const auto& [k, v] : b->fields) t_.fields.emplace(k, v);
            for (const auto& [k, v] : b->ops) t_.ops.emplace(k, v);
        }
        return *this;
    }

    template <class M, class C>
    ComponentBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo info{name,
                       [member](Component& c, const Json& j, LoadContext& ctx) {
                           // C may be a base of T that does not itself derive from Component;
                           // dynamic_cast can cross over to it, where static_cast would not
                           // compile. A component of the wrong class makes it throw std::bad_cast.
                           auto& obj = dynamic_cast<C&>(c);
                           Codec<M>::read(j, obj.*member, ctx);
                       },
                       {}};
        if constexpr (detail::IsRecordList<M>::value) {
            using R = typename M::value_type;
            info.merge = [member](Component& c, const std::string& key, const Json& items,
                                  LoadContext& ctx) {
                // The lambdas below capture the list by reference and index it on each call,
                // because emplace_back may move every record. They live only as long as this
                // merge.
                auto& list = dynamic_cast<C&>(c).*member;
                detail::mergeRecords(
                    typeid(R), list.size(), [&](std::size_t i) -> void* { return &list[i]; },
                    [&]() -> void* { return &list.emplace_back(); }, key, items, ctx);
            };
        }
        t_.fields[name] = std::move(info);
        return *this;
    }

    // A field with custom reading (a property setter, a conversion).
    template <class V, class C>
    ComponentBuilder& property(const std::string& name, void (C::*setter)(V)) {
        static_assert(std::is_base_of_v<C, T>);
        t_.fields[name] = FieldInfo{name, [setter](Component& c, const Json& j, LoadContext& ctx) {
                                        // The codec fills a fresh value, not the component's
                                        // current one, so whatever it leaves untouched reaches the
                                        // setter as the default.
                                        std::remove_cvref_t<V> v{};
                                        Codec<std::remove_cvref_t<V>>::read(j, v, ctx);
                                        (dynamic_cast<C&>(c).*setter)(v);
                                    }};
        return *this;
    }

    // Operations without an argument. The result of fn is dropped, and const methods match neither
    // overload.
    template <class R, class C>
    ComponentBuilder& op(const std::string& name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        t_.ops[name] = OperationInfo{
            name, ArgKind::None, [fn](Component& c, const Arg&) { (dynamic_cast<C&>(c).*fn)(); }};
        return *this;
    }
    template <class R, class C, class A>
    ComponentBuilder& op(const std::string& name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        // For a method taking float, the kind recorded is ArgKind::Float and the call unpacks
        // std::get<float>, so both come from the same traits and cannot disagree.
        t_.ops[name] =
            OperationInfo{name, detail::ArgOf<A>::kind, [fn](Component& c, const Arg& a) {
                              (dynamic_cast<C&>(c).*fn)(detail::ArgOf<A>::get(a));
                          }};
        return *this;
    }

    // Live copies of objects take this component along (by T's copy constructor).
    ComponentBuilder& copyable() {
        ComponentCopiers::add<T>();
        return *this;
    }

  private:
    ComponentType& t_;
};

// Fills one StructType: a reader for each field and, for plain fields, a getter that makes the
// field usable as a merge key.
template <class T>
class StructBuilder {
  public:
    explicit StructBuilder(StructType& s) : s_(s) {}
    template <class M>
    StructBuilder& field(const std::string& name, M T::*member) {
        s_.fields[name] = [member](void* obj, const Json& j, LoadContext& ctx) {
            Codec<M>::read(j, static_cast<T*>(obj)->*member, ctx);
        };
        // Fields of other types get no entry in `keys`, and mergeRecords reports an attempt to
        // merge by them.
        if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string>)
            s_.keys[name] = [member](const void* obj) {
                return Json(static_cast<const T*>(obj)->*member);
            };
        else if constexpr (std::is_enum_v<M>)
            s_.keys[name] = [member](const void* obj) {
                // An enumeration is compared by number: a field holding the enumerator of value 2
                // gives JSON 2.
                return Json(static_cast<int>(static_cast<const T*>(obj)->*member));
            };
        return *this;
    }

  private:
    StructType& s_;
};

template <class T>
ComponentBuilder<T> TypeRegistry::component(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType& t = addComponentType(name, typeid(T));
    // Classes that cannot be created this way can still be registered, for example as a base whose
    // fields others take over.
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        t.add = [](GameObject& go) -> Component* { return go.addComponent<T>(); };
    }
    t.find = [](const GameObject& go) -> Component* { return go.getComponent<T>(); };
    t.findAll = [](const GameObject& go) {
        const auto all = go.getComponents<T>();
        // Each pointer is converted singly: a vector of T* is not a vector of Component*, and the
        // address may change with multiple inheritance.
        return std::vector<Component*>(all.begin(), all.end());
    };
    return ComponentBuilder<T>(t);
}

template <class T>
StructBuilder<T> TypeRegistry::structure(const std::string& name) {
    // Creates the entry or reuses an earlier one. The builder's reference stays valid because
    // std::unordered_map does not move its elements on a rehash.
    StructType& s = structs_[typeid(T)];
    s.name = name;
    return StructBuilder<T>(s);
}

}  // namespace eng
