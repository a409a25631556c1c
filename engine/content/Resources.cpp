/*
 * Loads, caches and hands out resources of any registered type behind type-erased pointers. The
 * typed templates in the header pass their type index along, which selects the loader and forms
 * half of the cache key, so casting back to the typed pointer is sound. Loaders must be registered
 * before the first load of their type. Background requests wait in a queue until pump runs them
 * through the same load path.
 */
#include "engine/content/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
struct LoaderEntry {
    std::vector<std::string> extensions;
    std::function<std::shared_ptr<const void>(const std::filesystem::path&, const std::string&)> fn;
};
struct State {
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    // Keyed by type as well as path, since one .json file can be loaded both as a Template and as
    // a JsonAsset, each with its own entry.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> cache;
    // Missing or invalid resources already logged, so that asking for one every frame doesn't
    // flood the log.
    std::set<std::pair<std::type_index, std::string>> reported;
    std::vector<std::function<void()>> pending;
};
State& state() {
    static State s;
    return s;
}

// Nullopt means the file could not be opened; an empty file gives an empty string.
std::optional<std::string> readFile(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

void Resources::registerErased(std::type_index t, std::vector<std::string> ext, ErasedLoader l) {
    state().loaders[t] = LoaderEntry{std::move(ext), std::move(l)};
}

std::shared_ptr<const void> Resources::loadErased(std::type_index t, const std::string& path,
                                                  bool reportMissing) {
    State& s = state();
    const auto key = std::make_pair(t, path);
    // A hit returns before any path check or disk access, so a file edited after loading isn't
    // seen until its entry leaves the cache.
    if (auto it = s.cache.find(key); it != s.cache.end()) return it->second;
    auto lit = s.loaders.find(t);
    if (lit == s.loaders.end()) {
        log::error("resource \"{}\": no loader for this kind of resource", path);
        return nullptr;
    }
    if (!ContentPaths::isSafeRelative(path)) {
        if (s.reported.insert(key).second)
            log::error("resource \"{}\": not a valid resource path", path);
        return nullptr;
    }
    auto file = ContentPaths::locate(path, lit->second.extensions);
    if (!file) {
        // A quiet miss isn't recorded, so a later load that does report still logs its error line.
        if (reportMissing && s.reported.insert(key).second)
            log::error("resource \"{}\" not found", path);
        return nullptr;
    }
    std::shared_ptr<const void> r;
    try {
        r = lit->second.fn(*file, path);
    } catch (const std::exception& e) {
        // Failures are not cached: the next request reads the file again and logs again if it
        // still fails.
        log::error("resource \"{}\" ({}): {}", path, file->string(), e.what());
        return nullptr;
    }
    if (r) s.cache[key] = r;
    return r;
}

// Looks for the file without parsing it, so true doesn't promise that a load will succeed.
bool Resources::existsErased(std::type_index t, const std::string& path) {
    State& s = state();
    if (s.cache.count({t, path})) return true;
    auto lit = s.loaders.find(t);
    if (lit == s.loaders.end()) return false;
    return ContentPaths::locate(path, lit->second.extensions).has_value();
}

void Resources::enqueue(std::function<void()> f) {
    state().pending.push_back(std::move(f));
}

void Resources::pump() {
    // The queue is emptied before anything runs: a callback that enqueues more work adds it to the
    // next pump and can't invalidate this loop.
    auto pending = std::move(state().pending);
    state().pending.clear();
    for (auto& f : pending) f();
}

std::vector<std::shared_ptr<const void>> Resources::takeUnusedErased(std::type_index t) {
    std::vector<std::shared_ptr<const void>> out;
    auto& cache = state().cache;
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 means the cache is the sole owner. Weak pointers don't count.
        if (it->first.first == t && it->second.use_count() == 1) {
            // Moved out before the erase, so the resource is destroyed where the caller drops it,
            // not here.
            out.push_back(std::move(it->second));
            it = cache.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}

// Holders keep their resources alive, while loaders and queued requests stay. Forgetting the
// reported set lets a resource that is still missing be logged again.
void Resources::clearCache() {
    state().cache.clear();
    state().reported.clear();
}

void Resources::registerDefaultLoaders() {
    registerLoader<Template>({".json"}, [](const std::filesystem::path& f, const std::string& p) {
        auto text = readFile(f);
        // Thrown errors end up in loadErased, which logs them with the path and returns null.
        if (!text) throw std::runtime_error("cannot read the file");
        auto t = std::make_shared<Template>();
        t->path = p;
        t->file = f.string();
        t->root = Json::parse(*text);  // throws with line and column on bad JSON
        return t;
    });
    registerLoader<JsonAsset>({".json"}, [](const std::filesystem::path& f, const std::string& p) {
        auto text = readFile(f);
        if (!text) throw std::runtime_error("cannot read the file");
        auto a = std::make_shared<JsonAsset>();
        a->path = p;
        a->data = Json::parse(*text);
        return a;
    });
    registerLoader<TextAsset>({".txt"}, [](const std::filesystem::path& f, const std::string& p) {
        auto text = readFile(f);
        if (!text) throw std::runtime_error("cannot read the file");
        auto a = std::make_shared<TextAsset>();
        a->path = p;
        a->text = std::move(*text);
        return a;
    });
}

}  // namespace eng
