/*
 * Keeps preferences in memory and writes changed ones to a backend in batches. Getters read
 * values_ alone; setters and deletes change values_ and note the key in dirty_, and commit turns
 * those keys into upserts or deletes. A batch that fails leaves dirty_ as it was, so the next
 * commit builds it again from the values current by then. Opening a store closes the previous one
 * first, which gives its pending changes a last commit.
 */
#include "engine/prefs/Prefs.h"

#include <algorithm>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {

namespace {
// A key in a log line; a runaway one is cut so the line stays one line.
std::string shown(const std::string& key) {
    // The limit counts bytes: a key of 100 becomes its first 77 plus three dots, 80 in all.
    return key.size() <= 80 ? key : key.substr(0, 77) + "...";
}

class MemoryBackend : public PrefsBackend {
  public:
    std::unordered_map<std::string, PrefValue> loadAll() override { return stored_; }
    bool commit(const std::vector<Change>& changes, std::vector<Refusal>&, std::string&) override {
        for (const auto& c : changes) {
            if (c.value)
                stored_[c.key] = *c.value;
            else
                stored_.erase(c.key);
        }
        return true;
    }

  private:
    std::unordered_map<std::string, PrefValue> stored_;
};
}  // namespace

std::unique_ptr<PrefsBackend> makeMemoryBackend() {
    return std::make_unique<MemoryBackend>();
}

Prefs& Prefs::instance() {
    static Prefs p;
    return p;
}

void Prefs::openFile(const std::filesystem::path& file, std::chrono::milliseconds lockWait) {
    close();
    backend_ = makeSqliteBackend(file, lockWait);
    values_ = backend_->loadAll();
}

void Prefs::openMemory() {
    close();
    backend_ = makeMemoryBackend();
    values_.clear();
}

void Prefs::close() {
    // The commit must come before the resets, which drop the backend and the pending keys. Read
    // unsavedCount before closing, because both of its parts are zeroed here.
    if (backend_) commit();
    backend_.reset();
    values_.clear();
    dirty_.clear();
    refusedReported_.clear();
    refusedCount_ = 0;
    commitFailureLogged_ = false;
}

const PrefValue* Prefs::find(const std::string& key) const {
    auto it = values_.find(key);
    // The pointer leads into values_, so it dangles once that key is deleted or the store is
    // cleared, reopened or closed.
    return it == values_.end() ? nullptr : &it->second;
}

int Prefs::getInt(const std::string& key, int def) const {
    const PrefValue* v = find(key);
    // There is no conversion: a key holding the float 2.0 gives def here, not 2.
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

float Prefs::getFloat(const std::string& key, float def) const {
    const PrefValue* v = find(key);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : def;
}

std::string Prefs::getString(const std::string& key, const std::string& def) const {
    const PrefValue* v = find(key);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : def;
}

bool Prefs::hasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

void Prefs::set(const std::string& key, PrefValue v) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(key, std::move(v));
    else
        it->second = std::move(v);
    if (dirty_.find(key) == dirty_.end()) dirty_.insert(key);
}

void Prefs::deleteKey(const std::string& key) {
    // Only a key that was present becomes dirty, so deleting an unknown one causes no write.
    if (values_.erase(key)) dirty_.insert(key);
}

void Prefs::deleteAll() {
    // The keys must be noted before the clear; commit then finds no value for them and sends
    // deletes.
    for (const auto& [k, v] : values_) dirty_.insert(k);
    values_.clear();
}

bool Prefs::commit() {
    if (dirty_.empty() || !backend_) return true;
    // A store that could not be opened was reported then; nothing is tried every frame.
    if (!backend_->unavailable().empty()) return false;
    std::vector<PrefsBackend::Change> changes;
    changes.reserve(dirty_.size());
    for (const auto& k : dirty_) {
        auto it = values_.find(k);
        // A dirty key without a value is a delete. One set and deleted within the same frame also
        // ends here, and deleting a row that never existed does no harm.
        changes.push_back({k, it == values_.end() ? std::nullopt : std::optional(it->second)});
    }
    std::vector<PrefsBackend::Refusal> refused;
    std::string why;
    if (!backend_->commit(changes, refused, why)) {
        if (!commitFailureLogged_)
            log::error("preferences could not be saved ({}); trying again every frame", why);
        commitFailureLogged_ = true;
        return false;
    }
    if (commitFailureLogged_) log::info("preferences are being saved again");
    commitFailureLogged_ = false;
    // Refused keys leave dirty_ too, but their values stay in values_ and can be read for the rest
    // of the run.
    dirty_.clear();
    for (const auto& r : refused) {
        ++refusedCount_;
        // A key refused again is counted again but logged only the first time.
        if (refusedReported_.insert(r.key).second)
            log::error("preferences: \"{}\" could not be saved ({}); the other changes were",
                       shown(r.key), r.reason);
    }
    return refused.empty();
}

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : values_) out.push_back(k);
    std::sort(out.begin(), out.end());
    return out;
}

std::string Prefs::toText(const PrefValue& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) {
        std::ostringstream ss;
        // The stream's default of six significant digits applies: 0.1f gives "0.1" and 1234567.0f
        // gives "1.23457e+06".
        ss << *f;
        return ss.str();
    }
    return std::get<std::string>(v);
}

}  // namespace eng
