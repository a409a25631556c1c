#pragma once

#include <memory>
#include <string>

#include "engine/content/Codecs.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/Resources.h"

namespace eng {

// A field holding a loaded resource, named in content by its resource path.
template <class T>
struct Asset {
    std::string path;
    std::shared_ptr<const T> ptr;
    const T* get() const { return ptr.get(); }
    const T* operator->() const { return ptr.get(); }
    const T& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
};

template <class T>
struct Codec<Asset<T>> {
    static void read(const Json& j, Asset<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        if (!j.is_string()) {
            ctx.error("expected a resource path");
            return;
        }
        const auto p = j.get<std::string>();
        if (!ContentPaths::isSafeRelative(p)) {
            ctx.error("\"" + p + "\" is not a valid resource path");
            return;
        }
        auto r = Resources::tryLoad<T>(p);
        if (!r) {
            ctx.error("no resource \"" + p + "\" (or it could not be read)");
            return;
        }
        v.path = p;
        v.ptr = std::move(r);
    }
};

}  // namespace eng
