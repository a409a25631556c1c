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

namespace detail {
// A resource path read from content (checked to be a plain relative path).
inline bool readResourcePath(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) {
        ctx.error("expected a resource path");
        return false;
    }
    out = j.get<std::string>();
    if (!ContentPaths::isSafeRelative(out)) {
        ctx.error("\"" + out + "\" is not a valid resource path");
        return false;
    }
    return true;
}
}  // namespace detail

// The resource named by a content value, or null after one error naming `kind` ("texture").
template <class T>
std::shared_ptr<const T> readResource(const Json& j, const std::string& kind, LoadContext& ctx,
                                      std::string* path = nullptr) {
    std::string p;
    if (!detail::readResourcePath(j, p, ctx)) return nullptr;
    auto r = Resources::tryLoad<T>(p);
    if (!r) ctx.error("no " + kind + " \"" + p + "\" (or it could not be read)");
    if (path) *path = p;
    return r;
}

template <class T>
struct Codec<Asset<T>> {
    static void read(const Json& j, Asset<T>& v, LoadContext& ctx) {
        if (j.is_null()) {
            v = {};
            return;
        }
        std::string p;
        if (auto r = readResource<T>(j, "resource", ctx, &p)) {
            v.path = p;
            v.ptr = std::move(r);
        }
    }
};

}  // namespace eng
