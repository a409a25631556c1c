#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/LoadContext.h"

namespace eng {

// A template: an object tree in content, copied into the world by `instantiate`.
struct Template {
    std::string path;
    std::string file;
    Json root;
    // Whether any string in it is a "$name" parameter use: found once, on first build.
    mutable signed char usesParams = -1;
};

// A JSON data file (catalogues, settings assets).
struct JsonAsset {
    std::string path;
    Json data;
};

// A plain text file (text tables).
struct TextAsset {
    std::string path;
    std::string text;
};

// A pending background load; done in a later frame.
template <class T>
struct ResourceRequest {
    bool isDone = false;
    std::shared_ptr<const T> asset;
};

// Loads content by resource path ("InventoryItems/space0scene2/item7"), from content/resources
// and the generated asset folder, with one loader per type. Loaded things are cached; a
// missing or broken resource is one error line and an empty result.
class Resources {
  public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file,
                                                    const std::string& path)>;

    template <class T>
    static void registerLoader(std::vector<std::string> extensions, Loader<T> loader) {
        registerErased(typeid(T), std::move(extensions),
                       [loader](const std::filesystem::path& f, const std::string& p) {
                           return std::static_pointer_cast<const void>(loader(f, p));
                       });
    }

    template <class T>
    static std::shared_ptr<const T> load(const std::string& path) {
        return std::static_pointer_cast<const T>(loadErased(typeid(T), path, true));
    }
    // As load, without the error line (for optional resources).
    template <class T>
    static std::shared_ptr<const T> tryLoad(const std::string& path) {
        return std::static_pointer_cast<const T>(loadErased(typeid(T), path, false));
    }
    template <class T>
    static bool exists(const std::string& path) {
        return existsErased(typeid(T), path);
    }
    // Completes in the next frame (the caller waits frame by frame).
    template <class T>
    static std::shared_ptr<ResourceRequest<T>> loadAsync(const std::string& path) {
        auto req = std::make_shared<ResourceRequest<T>>();
        std::weak_ptr<ResourceRequest<T>> weak = req;
        enqueue([weak, path] {
            if (auto r = weak.lock()) {
                r->asset = load<T>(path);
                r->isDone = true;
            }
        });
        return req;
    }
    // Takes the cached resources of this kind that nobody else holds out of the cache (a later
    // load reads them again) and hands them over, to be let go of where it costs nothing.
    template <class T>
    static std::vector<std::shared_ptr<const T>> takeUnused() {
        std::vector<std::shared_ptr<const T>> out;
        for (auto& r : takeUnusedErased(typeid(T)))
            out.push_back(std::static_pointer_cast<const T>(std::move(r)));
        return out;
    }
    // Runs the pending background loads; called once per frame.
    static void pump();
    static void clearCache();
    static void registerDefaultLoaders();

  private:
    using ErasedLoader = std::function<std::shared_ptr<const void>(const std::filesystem::path&,
                                                                   const std::string&)>;
    static void registerErased(std::type_index t, std::vector<std::string> ext, ErasedLoader l);
    static std::shared_ptr<const void> loadErased(std::type_index t, const std::string& path,
                                                  bool reportMissing);
    static bool existsErased(std::type_index t, const std::string& path);
    static std::vector<std::shared_ptr<const void>> takeUnusedErased(std::type_index t);
    static void enqueue(std::function<void()> f);
};

}  // namespace eng
