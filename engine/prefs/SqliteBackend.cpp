#include <sqlite3.h>

#include <chrono>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace eng {

namespace {

class SqliteBackend : public PrefsBackend {
  public:
    explicit SqliteBackend(std::filesystem::path file) : file_(std::move(file)) {
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        if (!open()) {
            moveAside();
            if (!open()) {
                log::error("preferences: cannot open {}; progress will not be saved this run",
                           file_.string());
                close();
            }
        }
    }
    ~SqliteBackend() override { close(); }

    std::unordered_map<std::string, PrefValue> loadAll() override {
        std::unordered_map<std::string, PrefValue> out;
        if (!db_) return out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
            return out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER:
                    out[k] = static_cast<int>(sqlite3_column_int64(st, 1));
                    break;
                case SQLITE_FLOAT:
                    out[k] = static_cast<float>(sqlite3_column_double(st, 1));
                    break;
                case SQLITE_TEXT:
                    out[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                    break;
                default:
                    log::warn("preferences: key \"{}\" has no usable value; ignored", k);
            }
        }
        sqlite3_finalize(st);
        return out;
    }

    bool commit(const std::vector<Change>& changes) override {
        if (!db_) return false;
        if (!exec("BEGIN IMMEDIATE")) return false;
        for (const auto& c : changes) {
            sqlite3_stmt* st = c.value ? upsert_ : delete_;
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
            if (c.value) {
                if (auto* i = std::get_if<int>(&*c.value))
                    sqlite3_bind_int64(st, 2, *i);
                else if (auto* f = std::get_if<float>(&*c.value))
                    sqlite3_bind_double(st, 2, *f);
                else {
                    const auto& s = std::get<std::string>(*c.value);
                    sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                sqlite3_reset(st);
                exec("ROLLBACK");
                return false;
            }
            sqlite3_reset(st);
        }
        if (!exec("COMMIT")) {
            exec("ROLLBACK");
            return false;
        }
        return true;
    }

  private:
    bool exec(const char* sql) {
        return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    bool open() {
        if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            close();
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // WAL with NORMAL sync: a committed frame survives a killed process, and a torn
        // write can never be seen.
        if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
            !exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)") ||
            !healthy()) {
            close();
            return false;
        }
        if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1,
                               &upsert_, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) !=
                SQLITE_OK) {
            close();
            return false;
        }
        return true;
    }

    bool healthy() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK)
            return false;
        bool ok = sqlite3_step(st) == SQLITE_ROW &&
                  std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
        sqlite3_finalize(st);
        return ok;
    }

    void close() {
        if (upsert_) sqlite3_finalize(upsert_);
        if (delete_) sqlite3_finalize(delete_);
        upsert_ = delete_ = nullptr;
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

    void moveAside() {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        const std::string aside = file_.string() + ".damaged-" + std::to_string(stamp);
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        for (const char* suffix : {"-wal", "-shm"})
            std::filesystem::rename(file_.string() + suffix, aside + suffix, ec);
        log::warn("preferences: {} was damaged; moved to {} and starting from defaults",
                  file_.string(), aside);
    }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace

std::unique_ptr<PrefsBackend> makeSqliteBackend(const std::filesystem::path& file) {
    return std::make_unique<SqliteBackend>(file);
}

}  // namespace eng
