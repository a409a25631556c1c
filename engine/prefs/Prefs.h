#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace eng {

using PrefValue = std::variant<int, float, std::string>;

// Where committed values go. The SQLite file is the real one; tests use memory.
class PrefsBackend {
  public:
    virtual ~PrefsBackend() = default;
    virtual std::unordered_map<std::string, PrefValue> loadAll() = 0;
    struct Change {
        std::string key;
        std::optional<PrefValue> value;  // empty: delete
    };
    struct Refusal {
        std::string key;
        std::string reason;
    };
    // Writes the changes in one transaction. A change the database refuses on its own (a value
    // too long, say) is left out and listed in `refused`; the others still commit. False when
    // nothing could be written (full disk, held lock, I/O error): `why` says so in a few words
    // and every change is to be tried again later.
    virtual bool commit(const std::vector<Change>& changes, std::vector<Refusal>& refused,
                        std::string& why) = 0;
    // Empty while the store can save; otherwise why it cannot.
    virtual std::string unavailable() const { return {}; }
};

// The persistent key-value preference store. A value set is read back at once; all changes
// are written together by `commit`, which the engine calls at the end of every frame and at
// exit. Reading a key with a value of another type gives the default.
class Prefs {
  public:
    static Prefs& instance();

    // Opens (creating) the store file. Only a file the database finds damaged is moved aside
    // (with a warning); a full disk, a held lock or an unusable folder is reported, the saved
    // values stay untouched on disk, and this run is not saved. `lockWait` is how long a lock
    // held by another process is waited for.
    void openFile(const std::filesystem::path& file,
                  std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000));
    void openMemory();
    void close();  // commits first
    bool isOpen() const { return backend_ != nullptr; }

    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = {}) const;
    bool hasKey(const std::string& key) const;
    const PrefValue* find(const std::string& key) const;

    void setInt(const std::string& key, int v) { set(key, PrefValue(v)); }
    void setFloat(const std::string& key, float v) { set(key, PrefValue(v)); }
    void setString(const std::string& key, const std::string& v) { set(key, PrefValue(v)); }
    void deleteKey(const std::string& key);
    void deleteAll();

    // Writes the pending changes in one transaction; they stay pending if that fails. A change
    // the database refuses is reported once and dropped, so it cannot hold back the others.
    bool commit();
    std::size_t pendingCount() const { return dirty_.size(); }
    // Changes of this run that will never reach the disk: refused ones so far, plus whatever
    // is still pending.
    std::size_t unsavedCount() const { return refusedCount_ + dirty_.size(); }
    std::vector<std::string> keys() const;
    static std::string toText(const PrefValue& v);

  private:
    void set(const std::string& key, PrefValue v);
    std::unique_ptr<PrefsBackend> backend_;
    std::unordered_map<std::string, PrefValue> values_;
    std::unordered_set<std::string> dirty_;
    std::unordered_set<std::string> refusedReported_;
    std::size_t refusedCount_ = 0;
    bool commitFailureLogged_ = false;
};

std::unique_ptr<PrefsBackend> makeSqliteBackend(
    const std::filesystem::path& file,
    std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000));
std::unique_ptr<PrefsBackend> makeMemoryBackend();

}  // namespace eng
