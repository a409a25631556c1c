/*
 * Stores preferences in one SQLite table, with a write-ahead log so that a frame's commit stays
 * short. The constructor opens and checks the file, moves a damaged one aside and tries once more;
 * if that fails too, db_ stays null and unavailable_ holds the reason. Each commit is one
 * transaction through two prepared statements, in which a single refused change is skipped while a
 * wider error rolls everything back. When the log grows long, a hook wakes a second thread, which
 * copies it into the store over its own connection. That thread must be joined before the object
 * goes away.
 */
#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace eng {

namespace {

// No saved value is anywhere near this; a longer one is a fault of its writer and is refused
// by itself instead of growing the store without bound.
constexpr int kMaxValueBytes = 16 << 20;
// Pages in the write-ahead log before it is copied back into the store. The copy (and its
// flushes to disk) runs on a thread of its own, never inside a frame's commit.
constexpr int kCheckpointPages = 1000;
// A frame's commit waits this long for another writer at most; it tries again next frame.
constexpr int kFrameLockWaitMs = 20;

int primary(int rc) {
    // Extended result codes keep the basic code in the low byte: SQLITE_IOERR_WRITE is 778, and
    // 778 & 0xff is 10, SQLITE_IOERR.
    return rc & 0xff;
}

bool damagedCode(int rc) {
    // Only these two codes let the constructor move the file aside. A busy, full or unreadable
    // store must not count as damaged, or good data would be set aside.
    return primary(rc) == SQLITE_CORRUPT || primary(rc) == SQLITE_NOTADB;
}

// Errors that spoil the whole transaction, as opposed to one statement the database refuses.
bool wholeTransactionFails(int rc) {
    switch (primary(rc)) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
        case SQLITE_ABORT:
            return true;
        // SQLITE_TOOBIG and SQLITE_CONSTRAINT, for example, land here: they concern one row, so
        // the rest of the batch can go on.
        default:
            return false;
    }
}

class SqliteBackend : public PrefsBackend {
  public:
    // An open that fails does not throw: the object stays usable, loadAll may still read the file,
    // and commit returns the reason.
    SqliteBackend(std::filesystem::path file, std::chrono::milliseconds lockWait)
        : file_(std::move(file)), lockWaitMs_(static_cast<int>(lockWait.count())) {
        std::error_code ec;
        if (file_.has_parent_path() && !std::filesystem::is_directory(file_.parent_path(), ec)) {
            std::filesystem::create_directories(file_.parent_path(), ec);
            if (ec) {
                giveUp("its folder cannot be made: " + ec.message());
                return;
            }
        }
        int rc = open();
        // The failed open has already closed its connection, so the file can be renamed; the
        // second open then creates an empty store under the old name.
        if (rc != SQLITE_OK && damagedCode(rc)) {
            if (!moveAside()) {
                giveUp("it is damaged and could not be moved aside");
                return;
            }
            rc = open();
        }
        if (rc != SQLITE_OK) {
            giveUp(lastError_);
            return;
        }
        startCheckpointer();
    }
    ~SqliteBackend() override {
        // The thread uses the mutex and the flags of this object, so it is joined before they are
        // destroyed. It also closes its own connection, which lets db_ be the last one in this
        // process; SQLite copies the log back when the last connection closes.
        stopCheckpointer();
        close(db_);
    }

    std::unordered_map<std::string, PrefValue> loadAll() override {
        std::unordered_map<std::string, PrefValue> out;
        if (db_) {
            read(db_, out);
        } else if (!unavailable_.empty()) {
            // The store could not be opened for writing; its values still make this run's
            // starting point if it can be read.
            sqlite3* ro = nullptr;
            if (sqlite3_open_v2(file_.c_str(), &ro, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
                sqlite3_busy_timeout(ro, lockWaitMs_);
                read(ro, out);
            }
            // SQLite can hand back a handle even when opening fails, so the close does not depend
            // on the result.
            if (ro) sqlite3_close(ro);
        }
        return out;
    }

    bool commit(const std::vector<Change>& changes, std::vector<Refusal>& refused,
                std::string& why) override {
        if (!db_) {
            why = unavailable_;
            return false;
        }
        // IMMEDIATE takes the write lock now, so another writer shows up as busy here, before any
        // change has been written.
        if (int rc = exec("BEGIN IMMEDIATE"); rc != SQLITE_OK) {
            why = describe(rc);
            return false;
        }
        for (const auto& c : changes) {
            const int rc = write(c);
            if (rc == SQLITE_DONE) continue;
            // SQLite may roll back by itself after some errors, and autocommit is then on again.
            // Going on would commit each remaining change separately, so the batch stops and is
            // retried whole.
            if (wholeTransactionFails(rc) || sqlite3_get_autocommit(db_)) {
                // The text is made before ROLLBACK because describe also reads the connection's
                // last system error, which another statement could replace.
                why = describe(rc);
                if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
                return false;
            }
            refused.push_back({c.key, describe(rc)});
        }
        if (int rc = exec("COMMIT"); rc != SQLITE_OK) {
            why = describe(rc);
            // A COMMIT that finds the store busy leaves the transaction open, and the next BEGIN
            // would fail inside it.
            if (!sqlite3_get_autocommit(db_)) exec("ROLLBACK");
            // Nothing was saved, so the refusals do not stand either; the next attempt finds them
            // again.
            refused.clear();
            return false;
        }
        return true;
    }

    std::string unavailable() const override { return unavailable_; }

  private:
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

    // Returns SQLITE_DONE on success, otherwise the code of the bind or step that failed.
    // SQLITE_STATIC makes SQLite use the caller's bytes without a copy, so the change must outlive
    // the step; the next call clears the old bindings before it steps again.
    int write(const Change& c) {
        sqlite3_stmt* st = c.value ? upsert_ : delete_;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        int rc =
            sqlite3_bind_text(st, 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
        if (rc == SQLITE_OK && c.value) {
            if (auto* i = std::get_if<int>(&*c.value)) {
                rc = sqlite3_bind_int64(st, 2, *i);
            } else if (auto* f = std::get_if<float>(&*c.value)) {
                rc = sqlite3_bind_double(st, 2, *f);
            } else {
                const auto& s = std::get<std::string>(*c.value);
                // Checked before the size is narrowed to int. The limit is 16 << 20 = 16777216
                // bytes, so a string one byte longer gets SQLITE_TOOBIG without being bound, and
                // only its key is refused.
                rc = s.size() > static_cast<std::size_t>(kMaxValueBytes)
                         ? SQLITE_TOOBIG
                         : sqlite3_bind_text(st, 2, s.data(), static_cast<int>(s.size()),
                                             SQLITE_STATIC);
            }
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        // Ends the statement so that it can be used again; its result is ignored because rc
        // already has the code from the step.
        sqlite3_reset(st);
        return rc;
    }

    static void read(sqlite3* db, std::unordered_map<std::string, PrefValue>& out) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (!k) continue;
            // The value column is declared without a type, so SQLite keeps what was bound: 2 comes
            // back as INTEGER and 2.0f as FLOAT. That is how the variant's type survives a
            // restart.
            switch (sqlite3_column_type(st, 1)) {
                case SQLITE_INTEGER: {
                    const sqlite3_int64 v = sqlite3_column_int64(st, 1);
                    // A stored 3000000000 does not fit an int. The key is left out of the map,
                    // which makes the getters return their default, and the row itself is not
                    // touched.
                    if (v < INT_MIN || v > INT_MAX)
                        log::warn("preferences: \"{}\" holds {}, out of range; its default is used",
                                  k, v);
                    else
                        out[k] = static_cast<int>(v);
                    break;
                }
                case SQLITE_FLOAT: {
                    const double v = sqlite3_column_double(st, 1);
                    // Tested before the cast, since converting a double such as 1e39, beyond the
                    // float range, is undefined.
                    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
                        log::warn("preferences: \"{}\" holds {}, out of range; its default is used",
                                  k, v);
                    else
                        out[k] = static_cast<float>(v);
                    break;
                }
                case SQLITE_TEXT:
                    // The length comes from the column and not from a terminator, so text with
                    // zero bytes inside is kept whole.
                    out[k] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                                         static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
                    break;
                // NULL and blobs come here.
                default:
                    log::warn("preferences: key \"{}\" has no usable value; ignored", k);
            }
        }
        sqlite3_finalize(st);
    }

    // SQLITE_OK, or the code of the step that failed (lastError_ says it in words).
    int open() {
        int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        // The message is made first because describe needs the open connection. Closing then
        // leaves db_ null, ready for another open.
        auto failed = [&](int code) {
            lastError_ = describe(code);
            close(db_);
            return code;
        };
        // Extended codes are not switched on yet, so the detailed one is asked for; db_ is null if
        // SQLite could not even allocate a handle.
        if (rc != SQLITE_OK) return failed(db_ ? sqlite3_extended_errcode(db_) : rc);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, lockWaitMs_);
        // The limit covers a whole row, so the extra 4096 bytes leave room for the key beside a
        // value of the greatest length.
        sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, kMaxValueBytes + 4096);
        // WAL with NORMAL sync: a committed frame survives a killed process, and a torn
        // write can never be seen.
        for (const char* sql :
             {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)"}) {
            if ((rc = exec(sql)) != SQLITE_OK) return failed(rc);
        }
        if ((rc = quickCheck()) != SQLITE_OK) return failed(rc);
        if ((rc = sqlite3_prepare_v2(db_,
                                     "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)",
                                     -1, &upsert_, nullptr)) != SQLITE_OK ||
            (rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_,
                                     nullptr)) != SQLITE_OK)
            return failed(rc);
        // After opening, a frame never waits long for a lock: it tries again next frame.
        sqlite3_busy_timeout(db_, kFrameLockWaitMs);
        return SQLITE_OK;
    }

    int quickCheck() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            // A sound store gives the single row "ok"; other text describes a problem and is
            // turned into SQLITE_CORRUPT, which sends the constructor to moveAside.
            rc = t && std::strcmp(t, "ok") == 0 ? SQLITE_OK : SQLITE_CORRUPT;
        }
        sqlite3_finalize(st);
        return rc;
    }

    void close(sqlite3*& db) {
        if (db == db_) {
            // sqlite3_close refuses to close a connection that still has statements, so they are
            // finalized first.
            if (upsert_) sqlite3_finalize(upsert_);
            if (delete_) sqlite3_finalize(delete_);
            upsert_ = delete_ = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    std::string describe(int rc) const {
        std::string s = sqlite3_errstr(rc);
        const int sys = db_ ? sqlite3_system_errno(db_) : 0;
        // The system error is added only where a system call is the likely cause, as in "database
        // or disk is full: No space left on device"; for other codes it could be left over from
        // earlier.
        if (sys != 0 && (primary(rc) == SQLITE_IOERR || primary(rc) == SQLITE_FULL ||
                         primary(rc) == SQLITE_CANTOPEN))
            s += std::string(": ") + std::strerror(sys);
        return s;
    }

    void giveUp(const std::string& why) {
        // An empty unavailable_ means that the store can save, so a failure must never leave it
        // empty.
        unavailable_ = why.empty() ? std::string("unknown error") : why;
        log::error(
            "preferences: cannot open {} ({}); the saved game there is left as it is and this "
            "run will not be saved",
            file_.string(), unavailable_);
    }

    // A unique name per move, so two damaged stores in one second keep both copies.
    bool moveAside() {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        const std::string base = file_.string() + ".damaged-" + std::to_string(stamp);
        for (int n = 1; n < 1000; ++n) {
            // With stamp 1700000000 the names tried end in ".damaged-1700000000", then
            // ".damaged-1700000000-2", and so on up to 999.
            const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
            // RENAME_NOREPLACE makes the test and the move one step: a name already taken gives
            // EEXIST instead of overwriting an earlier copy.
            if (renameat2(AT_FDCWD, file_.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) !=
                0) {
                if (errno == EEXIST) continue;
                log::error("preferences: {} is damaged and could not be moved to {}: {}",
                           file_.string(), aside, std::strerror(errno));
                return false;
            }
            // The log and its index belong to the damaged store and must not lie beside the new
            // one. Either may be absent, so errors are ignored.
            std::error_code ec;
            for (const char* suffix : {"-wal", "-shm"})
                std::filesystem::rename(file_.string() + suffix, aside + suffix, ec);
            log::warn("preferences: {} was damaged; moved to {} and starting from defaults",
                      file_.string(), aside);
            return true;
        }
        return false;
    }

    static int onWal(void* self, sqlite3*, const char*, int pages) {
        // Runs on the committing thread after each commit, with the log's length in pages, so it
        // only leaves a request. If a checkpoint could not finish, a later commit over the limit
        // asks again.
        if (pages >= kCheckpointPages) static_cast<SqliteBackend*>(self)->requestCheckpoint();
        return SQLITE_OK;
    }

    void requestCheckpoint() {
        {
            std::lock_guard lock(mutex_);
            // Set under the mutex, so the request cannot slip in between the thread's check of its
            // condition and its sleep and be missed.
            checkpointWanted_ = true;
        }
        wake_.notify_one();
    }

    void startCheckpointer() {
        // Replaces SQLite's own checkpoint, which would run inside the committing frame.
        sqlite3_wal_hook(db_, &SqliteBackend::onWal, this);
        checkpointer_ = std::thread([this] { checkpointLoop(); });
    }

    void stopCheckpointer() {
        // The thread was never started if the constructor gave up.
        if (!checkpointer_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        checkpointer_.join();
    }

    void checkpointLoop() {
        sqlite3* db = nullptr;
        // The connection reads the store once so that it knows the log is there.
        if (sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (db) sqlite3_close(db);
            // Without a connection the loop still runs, so that stopping works the same way;
            // requests are then taken and dropped.
            db = nullptr;
        }
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stop_ || checkpointWanted_; });
            // Stopping comes before a waiting request, so shutdown does not begin another copy.
            if (stop_) break;
            // Cleared before the copy, so a request that arrives during it causes another round.
            checkpointWanted_ = false;
            // The copy may take long; holding the mutex would make a commit wait in
            // requestCheckpoint.
            lock.unlock();
            // Passive: copies what no reader needs and never makes the game's writer wait.
            if (db)
                sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            lock.lock();
        }
        if (db) sqlite3_close(db);
    }

    std::filesystem::path file_;
    int lockWaitMs_;
    // Null whenever the store cannot be written; commit and loadAll test this.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::string lastError_;
    std::string unavailable_;

    std::thread checkpointer_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Both flags are read and written under mutex_.
    bool checkpointWanted_ = false;
    bool stop_ = false;
};

}  // namespace

std::unique_ptr<PrefsBackend> makeSqliteBackend(const std::filesystem::path& file,
                                                std::chrono::milliseconds lockWait) {
    // The result is never null, even if the file could not be opened; unavailable() tells.
    return std::make_unique<SqliteBackend>(file, lockWait);
}

}  // namespace eng
