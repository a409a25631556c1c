/*
 * Answers whether a tag is listed from one process-wide sorted set, filled from the content
 * folder's JSON list. Both queries go through current(), which fills the set on first use and
 * again whenever the content folder has changed, doing so under a mutex.
 */
#include "engine/content/Tags.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>

#include "engine/content/ContentPaths.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

struct Registry {
    std::filesystem::path loadedFrom;
    bool loaded = false;
    std::set<std::string, std::less<>> tags;
};

Registry& registry() {
    static Registry r;
    return r;
}

void load(Registry& r) {
    // Assigning, not inserting, drops the tags of a previous folder and leaves these two in place
    // when the file is missing or malformed.
    r.tags = {"Untagged", "MainCamera"};
    const auto path = ContentPaths::content() / Tags::kFile;
    std::ifstream in(path);
    if (!in) return;  // the engine's own tags only
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // reports.
    const auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("tags") ||
        !doc["tags"].is_object()) {
        log::error(
            "{}: expected {{\"tags\": {{\"name\": \"what it marks\", ...}}}}; only the "
            "engine's own tags are known",
            path.string());
        return;
    }
    for (const auto& [name, what] : doc["tags"].items()) {
        if (name.empty() || !what.is_string()) {
            log::error("{}: tag \"{}\": expected a name and a text saying what it marks",
                       path.string(), name);
            continue;
        }
        r.tags.insert(name);
    }
}

// Loaded for the content folder in use (tests switch folders), once per folder.
Registry& current() {
    static std::mutex m;
    std::lock_guard lock(m);
    Registry& r = registry();
    if (!r.loaded || r.loadedFrom != ContentPaths::content()) {
        load(r);
        // Set even when the file was missing or malformed, so it is not read again until the
        // folder changes.
        r.loaded = true;
        r.loadedFrom = ContentPaths::content();
    }
    return r;
}

}  // namespace

bool Tags::isKnown(std::string_view tag) {
    const auto& tags = current().tags;
    return tags.find(tag) != tags.end();
}

std::vector<std::string> Tags::all() {
    const auto& tags = current().tags;
    return {tags.begin(), tags.end()};
}

}  // namespace eng
