/*
 * Stores and finds the descriptions of components, structs and enumerations, and merges JSON items
 * into lists of records. A component is reachable by content name and by C++ type, both leading to
 * the same entry, and a lookup gives null for an unregistered key. mergeRecords sees records only
 * as untyped pointers and relies on the struct's description to compare keys and fill fields.
 */
#include "engine/content/TypeRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/content/NameResolver.h"

namespace eng {

const char* argKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "none";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Object:
            return "object";
    }
    return "?";
}

const FieldInfo* ComponentType::field(const std::string& n) const {
    auto it = fields.find(n);
    return it == fields.end() ? nullptr : &it->second;
}

const OperationInfo* ComponentType::op(const std::string& n) const {
    auto it = ops.find(n);
    return it == ops.end() ? nullptr : &it->second;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry r;
    return r;
}

ComponentType& TypeRegistry::addComponentType(const std::string& name, std::type_index t) {
    auto& slot = byName_[name];
    // Registering a name again reuses its entry with the fields and operations it already has. The
    // entry has its own heap allocation, so the pointers in byType_ and the references in builders
    // survive a rehash.
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = t;
    byType_[t] = slot.get();
    return *slot;
}

const ComponentType* TypeRegistry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const StructType* TypeRegistry::findStruct(std::type_index t) const {
    auto it = structs_.find(t);
    return it == structs_.end() ? nullptr : &it->second;
}

const EnumType* TypeRegistry::findEnum(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

std::string TypeRegistry::demangle(const char* mangled) {
    int status = 0;
    char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // If demangling fails, the raw name is used. The buffer comes from malloc, hence std::free,
    // which accepts null.
    std::string out = status == 0 && d ? d : mangled;
    std::free(d);
    // Keeps what follows the last "::", so "eng::Door" becomes "Door".
    const auto colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}

std::vector<std::string> TypeRegistry::componentNames() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : byName_) out.push_back(k);
    // Hash map order is unspecified; sorting makes the list repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng

namespace eng::detail {

void mergeRecords(std::type_index record, std::size_t count,
                  const std::function<void*(std::size_t)>& at, const std::function<void*()>& append,
                  const std::string& key, const Json& items, LoadContext& ctx) {
    const StructType* s = TypeRegistry::instance().findStruct(record);
    if (!s) {
        ctx.error("\"mergeBy\" merges lists of records; this list's entries are not records");
        return;
    }
    const auto keyOf = s->keys.find(key);
    if (keyOf == s->keys.end()) {
        ctx.error("records of " + s->name + " have no plain field \"" + key + "\" to merge by");
        return;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto scope = ctx.field("items[" + std::to_string(i) + "]");
        const Json& item = items[i];
        if (!item.is_object() || !item.contains(key)) {
            ctx.error("each merged record gives its key \"" + key + "\"");
            continue;
        }
        Json scratch;
        const Json* want = NameResolver::resolve(key, item[key], scratch, ctx);
        // An item whose key does not resolve is skipped, and the remaining items are still merged.
        if (!want) continue;
        void* target = nullptr;
        // The first record with an equal key wins; later duplicates in the list are left alone.
        // Addresses are asked for afresh through `at`, because an append may have moved the
        // records.
        for (std::size_t k = 0; k < count && !target; ++k)
            if (keyOf->second(at(k)) == *want) target = at(k);
        if (!target) {
            target = append();
            // Counting the new record lets later items match it. With keys 1 and 2 in the list and
            // items 5, 5, the first item appends a third record and the second updates it, once
            // readStruct has stored the key.
            ++count;
        }
        readStruct(*s, target, item, ctx);
    }
}

}  // namespace eng::detail
