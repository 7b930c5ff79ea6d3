/*
 * Keeps preferences in a map in memory and writes changes to an SQLite file in batches. Getters
 * and setters touch the map alone; a setter queues the changed element in dirty_, and Save writes
 * that queue, or the whole map when writeAll_ is set, in one transaction. Open, and Save when no
 * connection is open, go through ConnectOrRecover, which takes the lock, has Connect check and
 * read the file, and merges the rows through Adopt. A damaged file is moved aside, while one that
 * cannot be written is still read where possible. With an empty path the values live in memory
 * only.
 */
#include "engine/store/PrefStore.h"

#include "engine/log/Log.h"
#include "engine/store/SetAside.h"
#include "engine/store/WalHeader.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// File layout, version 1: one row per key. Floats are stored as their 32-bit pattern in the
// INTEGER column, because a REAL column would turn NaN into NULL and could not keep NaN payloads.
constexpr int64_t kSchemaVersion = 1;
// One transaction, so the file ends up with both the table and its version number or with neither.
// ReadRows compares that version with kSchemaVersion and the columns with kColumns, so the three
// must change together.
constexpr const char* kCreateSchemaSql = "BEGIN IMMEDIATE;"
                                         "CREATE TABLE prefs ("
                                         " key TEXT PRIMARY KEY NOT NULL,"
                                         " type TEXT NOT NULL,"
                                         " value INTEGER NOT NULL"
                                         ") STRICT, WITHOUT ROWID;"
                                         "PRAGMA user_version = 1;"
                                         "COMMIT;";
// Replaces the type along with the value, because a key may change from int to float between
// saves.
constexpr const char* kUpsertSql = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                                   " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                                   " value = excluded.value";
constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// These words are stored in the file: a row with any other type counts as unreadable, so changing
// one would orphan existing values.
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int primaryKey;
};
// In table order, since ReadRows compares by position.
constexpr std::array<ColumnShape, 3> kColumns = {{
    {"key", "TEXT", 1},
    {"type", "TEXT", 0},
    {"value", "INTEGER", 0},
}};

// Another program (a backup tool, a second look at the file) may hold a lock for a while. At start
// the game waits longer: giving up there means playing on first-run values. A flush at a scene
// change waits less, and a flush that gives up only retries at the next one.
constexpr int kOpenBusyTimeoutMs = 3000;
constexpr int kFlushBusyTimeoutMs = 1000;

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

// The view points into memory owned by SQLite and lasts until the statement is stepped, reset or
// finalized, so callers copy what they keep. NULL and empty text both give an empty view.
std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its length, because this call may convert the value and so change
    // the byte count.
    const unsigned char* text = sqlite3_column_text(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// The only errors that say the file itself is bad; everything else is a condition to wait out.
bool IsDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, which is SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The system error is looked at first because it is more exact than the SQLite code:
// SQLITE_CANTOPEN with ENOSPC is a full disk, not a read-only file. A lock held by another
// program, SQLITE_BUSY, falls to Unavailable.
PrefStore::SaveProblem ProblemOf(int rc, int systemError) {
    using Problem = PrefStore::SaveProblem;
    if (systemError == ENOSPC || systemError == EDQUOT) {
        return Problem::DiskFull;
    }
    if (systemError == EACCES || systemError == EPERM || systemError == EROFS) {
        return Problem::ReadOnly;
    }
    switch (rc & 0xff) {
    case SQLITE_FULL:
        return Problem::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_CANTOPEN:
        return Problem::ReadOnly;
    default:
        return Problem::Unavailable;
    }
}

// The same sorting for errors of the filesystem library, which come without an SQLite code.
PrefStore::SaveProblem ProblemOf(const std::error_code& ec) {
    using Problem = PrefStore::SaveProblem;
    if (ec == std::errc::no_space_on_device) {
        return Problem::DiskFull;
    }
    if (ec == std::errc::permission_denied || ec == std::errc::operation_not_permitted ||
        ec == std::errc::read_only_file_system) {
        return Problem::ReadOnly;
    }
    return Problem::Unavailable;
}

/// SQLite's reason, led by what it means to a player where SQLite's own words do not say it.
std::string Explain(PrefStore::SaveProblem problem, const std::string& reason) {
    switch (problem) {
    case PrefStore::SaveProblem::DiskFull:
        return "the disk is full (" + reason + ")";
    case PrefStore::SaveProblem::ReadOnly:
        return "the file or its folder cannot be written (" + reason + ")";
    default:
        return reason;
    }
}

std::string Quote(const fs::path& path) {
    // Appended piece by piece: `"'" + text + "'"` trips a false -Wrestrict in GCC 12 at -O3.
    const std::string text = path.string();
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

/// The file as an SQLite URI that opens it immutable: every byte outside the unreserved set is
/// percent-encoded, so no character of the path can pass for a query parameter.
std::string ImmutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    // Falls back to the path as given if the current directory cannot be found.
    if (ec) {
        absolute = file;
    }
    constexpr std::string_view kHex = "0123456789ABCDEF";
    std::string uri = "file://localhost";
    for (const char c : absolute.string()) {
        // Unsigned, so that bytes above 127 give an index from 0 to 15 below and not a negative
        // one.
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                           byte == '.' || byte == '_' || byte == '~';
        if (plain) {
            uri += c;
        } else {
            // A question mark is byte 0x3F and becomes %3F, so it cannot start the query part
            // early.
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xf];
        }
    }
    uri += "?immutable=1";
    return uri;
}

} // namespace

/// An open database with the statements the store reuses.
class PrefStore::Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    // The statements are finalized before the database is closed. As members they would otherwise
    // outlive this body, and sqlite3_close_v2 would have to put off the real close until the last
    // one was gone.
    ~Connection() {
        upsert.reset();
        remove.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite3_close_v2(db);
    }

    /// Prepares `sql` into `out`; returns the SQLite result code.
    int Prepare(const char* sql, Stmt& out) const {
        sqlite3_stmt* raw = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and reused. On failure
        // `raw` stays null, so `out` ends up empty.
        const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc;
    }

    /// Runs a statement that yields one integer; returns the SQLite result code.
    int QueryInt(const char* sql, int64_t& out) const {
        Stmt stmt;
        int rc = Prepare(sql, stmt);
        if (rc != SQLITE_OK) {
            return rc;
        }
        rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_ROW) {
            return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
        }
        out = sqlite3_column_int64(stmt.get(), 0);
        return SQLITE_OK;
    }

    /// Steps a statement without result rows and resets it; returns the step's result code.
    static int Run(sqlite3_stmt* stmt) {
        // The result is taken before the reset, which makes the statement ready to run again.
        // Success is therefore SQLITE_DONE, not SQLITE_OK.
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    // The text belongs to the latest call on the connection, so it must be read before any other
    // call; `rc` is used only when there is no connection.
    std::string Message(int rc) const {
        const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return message != nullptr ? message : "unknown SQLite error";
    }

    /// Reads the file's layout and rows in one read transaction, so that another process creating
    /// or changing the file is seen before or after, never half-way.
    Outcome ReadRows(bool existed, Contents& contents) const;

    /// Closing must not touch a file that is about to be set aside: no checkpoint of a foreign
    /// write-ahead log into it.
    void LeaveFileAsIs() const {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    sqlite3* db = nullptr;
    Stmt upsert;
    Stmt remove;
    Stmt begin;
    Stmt commit;
    Stmt rollback;
};

/// What one read of the file found.
struct PrefStore::Contents {
    bool read = false;  ///< the rows below are the file's (a missing file has none)
    bool fresh = false; ///< the file is new or empty: it has no table yet
    std::vector<std::pair<std::string, Slot>> rows;
    std::vector<std::string> unreadableKeys;
    std::vector<std::string> unreadable; ///< why each of those keys was skipped
};

PrefStore::PrefStore(Log& log) : log_(log) {}

// Does not save: changes made since the last successful Save are lost with the store.
PrefStore::~PrefStore() = default;

// Starts over with another file: everything known about the previous one is dropped, unsaved
// changes included. Failures are not returned but show in problem_ and the log.
void PrefStore::Open(const fs::path& file) {
    // The connection goes before the lock, because closing it may still move the write-ahead log
    // into the old file.
    Disconnect();
    lock_ = StoreLock();
    values_.clear();
    dirty_.clear();
    writeAll_ = false;
    // Holds until an existing file turns out to be unreadable; Adopt uses it to decide whether the
    // values in memory or those in the file win.
    loaded_ = true;
    walChecked_ = false;
    unreadableReported_ = false;
    problem_ = SaveProblem::None;
    reported_.clear();
    file_ = file;
    if (file_.empty()) {
        return;
    }
    // Makes Connect use the longer lock timeout during this first attempt.
    starting_ = true;
    if (!ConnectOrRecover()) {
        // Whatever is set from now on is written once the file becomes usable.
        writeAll_ = true;
    }
    starting_ = false;
}

// A key stored as a float gives the default too; there is no conversion between the types.
int32_t PrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || it->second.isFloat) {
        return defaultValue;
    }
    return it->second.bits;
}

float PrefStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end() || !it->second.isFloat) {
        return defaultValue;
    }
    // Turns the stored pattern back into the float it came from: 1065353216 is 0x3F800000, which
    // is 1.0f.
    return std::bit_cast<float>(it->second.bits);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Set(key, false, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Set(key, true, std::bit_cast<int32_t>(value));
}

// True for either type, so GetInt can still return its default for a key that exists.
bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

namespace {

// Fills the value field that matches the type and leaves the other at its initial value.
PrefStore::Entry MakeEntry(const std::string& key, bool isFloat, int32_t bits) {
    PrefStore::Entry entry;
    entry.key = key;
    entry.isFloat = isFloat;
    if (isFloat) {
        entry.floatValue = std::bit_cast<float>(bits);
    } else {
        entry.intValue = bits;
    }
    return entry;
}

} // namespace

std::optional<PrefStore::Entry> PrefStore::Find(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return MakeEntry(it->first, it->second.isFloat, it->second.bits);
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        entries.push_back(MakeEntry(key, slot.isFloat, slot.bits));
    }
    // Sorted by key, so callers get the same order whatever order the map yields.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

// After a failure writeAll_ keeps this true even with an empty queue, as long as there is a value
// to write. Without a file path nothing is ever pending.
bool PrefStore::HasPendingChanges() const {
    return !file_.empty() && (!dirty_.empty() || (writeAll_ && !values_.empty()));
}

// Takes ints and floats alike as 32 bits, so both go through the same comparison and the same
// queue.
void PrefStore::Set(std::string_view key, bool isFloat, int32_t bits) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Slot{isFloat, bits, false}).first;
    } else if (it->second.isFloat == isFloat && it->second.bits == bits) {
        // Compared by bits: setting the same NaN twice is no change, while 0.0f after -0.0f is
        // one.
        return;
    } else {
        it->second.isFloat = isFloat;
        it->second.bits = bits;
    }
    // The flag keeps an element from being queued twice: a key set five times between saves is
    // written once, with its last value.
    if (!it->second.dirty) {
        it->second.dirty = true;
        // The queue holds the element's address, so the map must keep its elements in place as it
        // grows, and a queued element must not be erased.
        dirty_.push_back(&*it);
    }
}

// Writes all pending changes or none of them. The dirty marks are cleared only after the commit,
// so whatever fails before that is still pending for the next call.
void PrefStore::Save() {
    // A file in use by another copy of the game is not tried again until Open is called.
    if (!HasPendingChanges() || problem_ == SaveProblem::InUse) {
        return;
    }
    // Reached after an earlier failure dropped the connection. Connecting may also merge rows from
    // the file into the map, which is why the count below is taken afterwards.
    if (db_ == nullptr && !ConnectOrRecover()) {
        return;
    }

    const std::size_t count = writeAll_ ? values_.size() : dirty_.size();
    Connection& db = *db_;
    // Common exit for failures. It reports, drops the connection so that the next save opens the
    // file afresh, and sets writeAll_, because the file found then may lack what earlier saves
    // wrote. `db` refers to the dropped connection, so callers must return at once.
    const auto fail = [&](int rc, const std::string& reason) {
        const SaveProblem problem =
            rc == SQLITE_OK ? SaveProblem::Unavailable : ProblemOf(rc, sqlite3_system_errno(db.db));
        Report(problem, reason,
               "Could not save preferences to " + Quote(file_) + ": " + Explain(problem, reason) +
                   "; the changes to " + std::to_string(count) +
                   " keys stay in memory and the next save retries.");
        Disconnect();
        writeAll_ = true;
    };

    // A file deleted or replaced under an open connection would swallow the writes unseen.
    int moved = 0;
    if (sqlite3_file_control(db.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0) {
        // SQLITE_OK stands for a failure without an SQLite code, which `fail` reports as
        // Unavailable.
        fail(SQLITE_OK, "the file was removed or replaced while the game was running");
        return;
    }

    // Takes the write lock at the start, so a file locked by another program fails here, before
    // any row is written.
    int rc = Connection::Run(db.begin.get());
    if (rc != SQLITE_DONE) {
        fail(rc, db.Message(rc));
        return;
    }
    const auto write = [&](const Map::value_type& item) {
        sqlite3_stmt* stmt = db.upsert.get();
        const std::string_view type = item.second.isFloat ? kFloatType : kIntType;
        // SQLITE_STATIC makes SQLite read the key in place without a copy. The map element
        // outlives the step that follows, and the next write binds its own key.
        sqlite3_bind_text(stmt, 1, item.first.data(), static_cast<int>(item.first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, item.second.bits);
        return Connection::Run(stmt);
    };
    rc = SQLITE_DONE;
    // The whole map already includes each queued element, so the queue need not be written as
    // well.
    if (writeAll_) {
        for (const auto& item : values_) {
            if ((rc = write(item)) != SQLITE_DONE) {
                break;
            }
        }
    } else {
        for (const Map::value_type* item : dirty_) {
            if ((rc = write(*item)) != SQLITE_DONE) {
                break;
            }
        }
    }
    if (rc == SQLITE_DONE) {
        // Tried only when every write succeeded.
        rc = Connection::Run(db.commit.get());
    }
    if (rc != SQLITE_DONE) {
        // Read before the rollback, which would replace the connection's message with its own
        // result.
        const std::string reason = db.Message(rc);
        // Errors such as a full disk can make SQLite roll back by itself; autocommit is then on
        // again and a second rollback would fail.
        if (sqlite3_get_autocommit(db.db) == 0) {
            Connection::Run(db.rollback.get());
        }
        fail(rc, reason);
        return;
    }

    for (Map::value_type* item : dirty_) {
        item->second.dirty = false;
    }
    dirty_.clear();
    writeAll_ = false;
    // A problem was reported earlier, so its end is reported as well. Clearing reported_ below
    // lets the same reason be logged again if it comes back.
    if (problem_ != SaveProblem::None) {
        log_.Warning("Preferences are saved to " + Quote(file_) + " again.");
    }
    problem_ = SaveProblem::None;
    reported_.clear();
}

// Opens the file, reads it into `contents`, and for ReadWrite also prepares it for saving and
// stores the connection in db_. Damaged means the file itself is unusable and may be moved aside;
// Condition means it must be left alone and tried later. `contents` may be filled even on a
// Condition, so callers look at its `read` flag.
PrefStore::Outcome PrefStore::Connect(Access access, Contents& contents) {
    using Kind = Outcome::Kind;
    contents = Contents{};
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // For a path that does not exist an error may be set as well; that case goes on below.
    if (ec && status.type() != fs::file_type::not_found) {
        return {Kind::Condition, ProblemOf(ec), "cannot look at the file: " + ec.message()};
    }
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        // A folder at this path, for example, counts as damage, so it is moved aside like a bad
        // file.
        return {Kind::Damaged, SaveProblem::None, "it is not a regular file"};
    }
    // The read-only modes cannot create a file, so opening a missing one would fail.
    if (!existed && access != Access::ReadWrite) {
        contents.read = true; // nothing saved yet, so nothing can be missed
        contents.fresh = true;
        return {};
    }

    auto connection = std::make_unique<Connection>();
    Connection& db = *connection;
    // Damage counts only in a file that was there before the open; otherwise there is nothing to
    // move aside. The message is copied out first, while the connection still holds it.
    const auto failWith = [&](int rc) -> Outcome {
        std::string reason = db.Message(rc);
        if (IsDamage(rc) && existed) {
            db.LeaveFileAsIs();
            return {Kind::Damaged, SaveProblem::None, std::move(reason)};
        }
        return {Kind::Condition, ProblemOf(rc, sqlite3_system_errno(db.db)), std::move(reason)};
    };

    int flags = SQLITE_OPEN_NOMUTEX;
    std::string name = file_.string();
    switch (access) {
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = ImmutableUri(file_);
        break;
    }
    // SQLite can hand back a handle even when opening fails; the destructor closes it, and
    // failWith reads the error from it. Bad content mostly shows later, at the first read.
    int rc = sqlite3_open_v2(name.c_str(), &db.db, flags, nullptr);
    if (rc != SQLITE_OK) {
        return failWith(rc);
    }
    // 3000 ms while Open is running, 1000 ms when a save reconnects.
    sqlite3_busy_timeout(db.db, starting_ ? kOpenBusyTimeoutMs : kFlushBusyTimeoutMs);

    // Read-only checks first: nothing is written to the file until it is known to be ours.
    if (Outcome read = db.ReadRows(existed, contents); read.kind != Kind::Ok) {
        if (read.kind == Kind::Damaged) {
            // The connection closes on return, before the caller moves the file.
            db.LeaveFileAsIs();
        }
        return read;
    }
    // The rows are in `contents` by now. The connection is closed again and db_ stays null, so the
    // store counts as not connected.
    if (access != Access::ReadWrite) {
        return {};
    }
    // SQLite falls back to read-only when it may not write the file, and reports no error for
    // that. The check comes after ReadRows, so the rows can still be shown.
    if (sqlite3_db_readonly(db.db, "main") == 1) {
        return {Kind::Condition, SaveProblem::ReadOnly, "the file is read-only"};
    }

    // WAL with synchronous=NORMAL: a commit appends to the log without waiting for the disk, and a
    // power cut can at worst lose the latest flushes, never corrupt the file. A failure to switch
    // shows again, with its real cause, when the table is created or at the first flush.
    sqlite3_exec(db.db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                 nullptr);
    if (contents.fresh) {
        rc = sqlite3_exec(db.db, kCreateSchemaSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // The error is captured before the ROLLBACK below can replace it. The rollback is
            // needed because the script may stop between its BEGIN and its COMMIT.
            Outcome failed = failWith(rc);
            failed.reason = "cannot create the table: " + failed.reason;
            sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed;
        }
    }
    if ((rc = db.Prepare(kUpsertSql, db.upsert)) != SQLITE_OK ||
        (rc = db.Prepare(kDeleteSql, db.remove)) != SQLITE_OK ||
        (rc = db.Prepare("BEGIN IMMEDIATE", db.begin)) != SQLITE_OK ||
        (rc = db.Prepare("COMMIT", db.commit)) != SQLITE_OK ||
        (rc = db.Prepare("ROLLBACK", db.rollback)) != SQLITE_OK) {
        return failWith(rc);
    }
    // Later waits happen during saves, so the shorter timeout applies from here on.
    sqlite3_busy_timeout(db.db, kFlushBusyTimeoutMs);
    // Set as the last step: a non-null db_ means a checked file, an existing table and all
    // statements prepared.
    db_ = std::move(connection);
    return {};
}

// Checks from the outside in: version, integrity, whether there is anything in the file, table
// shape, then the rows. The first failed check ends the read with contents.read still false, while
// a single bad row is merely noted and skipped.
PrefStore::Outcome PrefStore::Connection::ReadRows(bool existed, Contents& contents) const {
    using Kind = Outcome::Kind;
    using Problem = SaveProblem;
    const auto message = [this] {
        const char* text = sqlite3_errmsg(db);
        return std::string(text != nullptr ? text : "unknown SQLite error");
    };
    const auto failWith = [&](int rc) -> Outcome {
        if (IsDamage(rc) && existed) {
            return {Kind::Damaged, Problem::None, message()};
        }
        return {Kind::Condition, ProblemOf(rc, sqlite3_system_errno(db)), message()};
    };
    const auto badFile = [](std::string why) -> Outcome {
        return {Kind::Damaged, Problem::None, std::move(why)};
    };
    const auto prepare = [this](const char* sql, Stmt& out) { return Prepare(sql, out); };
    const auto queryInt = [&](const char* sql, int64_t& out) {
        Stmt stmt;
        int rc = prepare(sql, stmt);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(stmt.get());
            if (rc == SQLITE_ROW) {
                out = sqlite3_column_int64(stmt.get(), 0);
                return SQLITE_OK;
            }
        }
        // A query without a row is turned into an error, so that SQLITE_OK means `out` was set.
        return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    };

    // The transaction ends with the connection when a check fails; nothing is written in it.
    int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return failWith(rc);
    }
    int64_t version = 0;
    if ((rc = queryInt("PRAGMA user_version", version)) != SQLITE_OK) {
        return failWith(rc);
    }
    {
        Stmt check;
        if ((rc = prepare("PRAGMA quick_check", check)) != SQLITE_OK) {
            return failWith(rc);
        }
        // The check yields the single row "ok" or one row per problem; the first row is enough to
        // decide and to name the cause.
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            return failWith(rc);
        }
        const std::string_view verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            return badFile("integrity check failed: " + std::string(verdict));
        }
    }
    int64_t objects = 0;
    if ((rc = queryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
        return failWith(rc);
    }
    // Both must be zero. Version 0 with two tables belongs to another program, and version 1 with
    // no table fails the shape check below.
    contents.fresh = version == 0 && objects == 0;
    if (!contents.fresh) {
        if (version == 0) {
            return badFile("it is a database of some other program");
        }
        if (version != kSchemaVersion) {
            // A file with version 2, say, is refused as well, so a layout this code does not know
            // is never read or written as version 1.
            return badFile("its layout version is " + std::to_string(version) + ", expected " +
                           std::to_string(kSchemaVersion));
        }
        Stmt info;
        if ((rc = prepare("PRAGMA table_info(prefs)", info)) != SQLITE_OK) {
            return failWith(rc);
        }
        std::size_t column = 0;
        bool shapeOk = true;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            // In a table_info row, field 1 is the name, 2 the declared type and 5 the place in the
            // primary key. The size test comes first, so an extra column cannot index past the end
            // of kColumns.
            if (column >= kColumns.size() || ColumnText(info.get(), 1) != kColumns[column].name ||
                ColumnText(info.get(), 2) != kColumns[column].type ||
                sqlite3_column_int(info.get(), 5) != kColumns[column].primaryKey) {
                shapeOk = false;
            }
            // Counting goes on after a mismatch: a missing table yields no rows and no error, so
            // the count alone tells it from a table of the wrong shape.
            ++column;
        }
        if (rc != SQLITE_DONE) {
            return failWith(rc);
        }
        if (!shapeOk || column != kColumns.size()) {
            return badFile(column == 0 ? "it has no prefs table"
                                       : "its prefs table has an unexpected shape");
        }

        Stmt select;
        if ((rc = prepare(kSelectSql, select)) != SQLITE_OK) {
            return failWith(rc);
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            // Copied at once, because the next step invalidates the column's memory.
            std::string key(ColumnText(select.get(), 0));
            const std::string_view type = ColumnText(select.get(), 1);
            // Asked before the value is read, since SQLite leaves the column type undefined after
            // a conversion.
            const bool isInteger = sqlite3_column_type(select.get(), 2) == SQLITE_INTEGER;
            const int64_t value = sqlite3_column_int64(select.get(), 2);
            std::string why;
            if (type != kIntType && type != kFloatType) {
                why = "the unknown type '" + std::string(type) + "'";
            } else if (!isInteger || value < std::numeric_limits<int32_t>::min() ||
                       value > std::numeric_limits<int32_t>::max()) {
                // Read as 64 bits so that the range can be checked: 2147483648 is one above the
                // limit and is refused rather than wrapped to a negative number.
                why = "a value that is not a 32-bit pattern";
            }
            if (!why.empty()) {
                contents.unreadable.push_back("'" + key + "' has " + why);
                contents.unreadableKeys.push_back(std::move(key));
                continue;
            }
            // The pattern is kept as it is for both types: a float -2.0 is 0xC0000000, which is
            // stored as -1073741824.
            contents.rows.emplace_back(std::move(key),
                                       Slot{type == kFloatType, static_cast<int32_t>(value)});
        }
        if (rc != SQLITE_DONE) {
            return failWith(rc);
        }
    }
    if ((rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return failWith(rc);
    }
    // Set after the last step that can fail; rows gathered by a read that failed midway must not
    // be used.
    contents.read = true;
    return {};
}

// Reads the rows without leaving a connection behind. The first try respects locks; the second is
// made only for a ReadOnly or DiskFull condition with no log beside the file, and its outcome and
// contents replace the first.
PrefStore::Outcome PrefStore::ReadOnly(Contents& contents) {
    Outcome outcome = Connect(Access::ReadOnly, contents);
    if (outcome.kind == Outcome::Kind::Condition &&
        (outcome.problem == SaveProblem::ReadOnly || outcome.problem == SaveProblem::DiskFull) &&
        InspectWal(file_) == WalContent::None) {
        // Without a log nothing lies beyond the main file, so it can be read as immutable, which
        // needs neither a lock nor the shared-memory file a read-only folder or a full disk
        // cannot hold. Never while a writer may be at work: a lock is waited out instead.
        outcome = Connect(Access::Immutable, contents);
    }
    return outcome;
}

// Tries to get a connection that can save, and returns true only with db_ set and the rows merged.
// The order matters: folder, lock, copy of a damaged log, and only then the first open that may
// write. Each failure is reported here, so callers need not log anything.
bool PrefStore::ConnectOrRecover() {
    using Kind = Outcome::Kind;
    // Stays so until Open clears it; a lock freed by the other copy in the meantime is not
    // noticed.
    if (problem_ == SaveProblem::InUse) {
        return false;
    }
    const std::string stays = "; preferences stay in memory and the next save retries.";
    std::error_code ec;
    // A bare file name has no parent path and needs no folder.
    if (const fs::path folder = file_.parent_path(); !folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            Report(ProblemOf(ec), ec.message(),
                   "Cannot open the preference file " + Quote(file_) +
                       ": cannot create the folder " + Quote(folder) + ": " + ec.message() + stays);
            return false;
        }
    }

    Contents contents;
    // A lock kept from an earlier attempt is reused if it still guards this path; otherwise a new
    // one replaces it.
    if (!lock_.GuardsFileAt(file_)) {
        std::string detail;
        lock_ = StoreLock::Take(file_, detail);
        if (lock_.state() == StoreLock::State::HeldByOther) {
            CarryOnWithout(SaveProblem::InUse, detail,
                           "The preference file " + Quote(file_) +
                               " is in use by another copy of the game (" + detail +
                               "): this copy shows the saved progress but saves nothing",
                           contents);
            return false;
        }
        // Unlike InUse, this state is tried again by the next save.
        if (lock_.state() == StoreLock::State::Unavailable) {
            // Without the lock no write is safe: another copy could be writing too.
            CarryOnWithout(SaveProblem::ReadOnly, detail,
                           "Cannot save to the preference file " + Quote(file_) +
                               ": cannot take its lock file (" + detail + ")",
                           contents);
            return false;
        }
    }
    // From here on this copy holds the lock, so no other writer is at work on the file: a log
    // found now is a leftover, and damage is not someone's write half-done.
    if (!walChecked_) {
        // Set before the check, so the log is looked at once per Open whatever the result. This
        // has to come before Connect, because opening the database makes SQLite discard a damaged
        // log.
        walChecked_ = true;
        KeepDamagedWal();
    }

    Outcome outcome = Connect(Access::ReadWrite, contents);
    // Only damage leads to moving the file. A Condition such as a lock or a full disk skips this
    // block and leaves the file where it is.
    if (outcome.kind == Kind::Damaged) {
        const std::string unusable =
            "The preference file " + Quote(file_) + " cannot be used (" + outcome.reason + ")";
        const fs::path aside = FreeAsideName(file_);
        // An empty name means that none was free; it is reported as file_exists, and the damaged
        // file stays in place.
        ec = aside.empty() ? std::make_error_code(std::errc::file_exists) : MoveAside(file_, aside);
        if (ec) {
            Report(ProblemOf(ec), outcome.reason,
                   unusable + " and moving it aside" +
                       (aside.empty() ? std::string() : " to " + Quote(aside)) +
                       " failed: " + ec.message() + stays);
            return false;
        }
        // The path is free now, so this call creates a new database. It also resets `contents`, so
        // nothing from the damaged file is merged.
        outcome = Connect(Access::ReadWrite, contents);
        if (outcome.kind != Kind::Ok) {
            Report(outcome.problem, outcome.reason,
                   unusable + "; moved it to " + Quote(aside) +
                       ", but a new file cannot be created: " + outcome.reason + stays);
            return false;
        }
        log_.Critical(unusable + "; moved it to " + Quote(aside) +
                      " and started a new one in its place.");
    }
    if (outcome.kind == Kind::Ok) {
        Adopt(contents);
        // db_ is open here, so unreadable rows are copied aside and then removed, unlike in the
        // call from CarryOnWithout.
        KeepUnreadableRows(contents);
        return true;
    }
    // `contents` may already hold the rows, as with a read-only file; then they are not read a
    // second time.
    CarryOnWithout(outcome.problem, outcome.reason,
                   "Cannot save to the preference file " + Quote(file_) + ": " +
                       Explain(outcome.problem, outcome.reason),
                   contents);
    return false;
}

// Handles a file that cannot be saved to: shows its values if they can be read, and otherwise
// marks them as not loaded. `line` is the start of the log message, to which the outcome for the
// player is added.
void PrefStore::CarryOnWithout(SaveProblem problem, const std::string& reason, std::string line,
                               Contents& contents) {
    std::error_code ec;
    const bool exists = fs::exists(file_, ec);
    std::string whyUnread;
    // A file another program has locked cannot be read either, until the lock goes.
    if (!contents.read && problem != SaveProblem::Unavailable) {
        whyUnread = " (" + ReadOnly(contents).reason + ")";
    }
    // Said only of a file that exists; one that is missing has no progress to lose.
    if (!contents.read && exists) {
        line += "; it cannot be read either" + whyUnread +
                ", so the saved progress is not shown, and nothing is written over it until it "
                "can be read";
    } else if (contents.read && problem != SaveProblem::InUse) {
        line += "; the saved progress is read from it, but changes are not saved";
    }
    // For InUse no retry is promised, because Save returns early in that state.
    Report(problem, reason,
           line + (problem == SaveProblem::InUse ? "." : "; the next save retries."));
    if (contents.read) {
        Adopt(contents);
        KeepUnreadableRows(contents);
    } else if (exists) {
        // When a later attempt reads the file, Adopt will let its values win over those set in the
        // meantime.
        loaded_ = false;
    }
}

void PrefStore::Adopt(Contents& contents) {
    // The normal case: a key already in memory keeps its value, so changes made while disconnected
    // survive a reconnect. At the first Open the map is empty and every row is added.
    if (loaded_) {
        for (auto& [key, slot] : contents.rows) {
            values_.try_emplace(std::move(key), slot);
        }
        return;
    }
    std::size_t replaced = 0;
    for (auto& [key, slot] : contents.rows) {
        const auto [it, inserted] = values_.try_emplace(std::move(key), slot);
        if (!inserted) {
            // Counts real differences only; a value that happens to equal the one in the file is
            // not reported as replaced.
            replaced += it->second.isFloat != slot.isFloat || it->second.bits != slot.bits ? 1 : 0;
            // This also clears the dirty mark, since the slot read from the file is clean.
            it->second = slot;
        }
    }
    // Drops the elements just overwritten from the queue. Keys that the file does not have keep
    // their mark and are still written.
    dirty_.erase(std::remove_if(dirty_.begin(), dirty_.end(),
                                [](const Map::value_type* item) { return !item->second.dirty; }),
                 dirty_.end());
    loaded_ = true;
    if (replaced > 0) {
        log_.Critical("Read the preference file " + Quote(file_) +
                      " at last: its saved values replace " + std::to_string(replaced) +
                      " values the game played with while it could not be read.");
    }
}

// Deals with rows that ReadRows skipped. They are deleted only after a copy of the file was made;
// if copying fails, they stay and the game goes on without them.
void PrefStore::KeepUnreadableRows(const Contents& contents) {
    if (contents.unreadable.empty()) {
        return;
    }
    std::string list;
    for (const std::string& item : contents.unreadable) {
        list += list.empty() ? "" : "; ";
        list += item;
    }
    const std::string holds = "The preference file " + Quote(file_) + " holds " +
                              std::to_string(contents.unreadable.size()) +
                              " values the game cannot read (" + list + ")";
    if (db_ == nullptr) {
        // Nothing is written, so nothing can replace them: they stay in the file as they are.
        if (!unreadableReported_) {
            unreadableReported_ = true;
            log_.Critical(holds + "; skipped them.");
        }
        return;
    }
    // The game would write its defaults over them at a later flush: keep the whole file first.
    const fs::path aside = FreeAsideName(file_);
    const std::error_code ec =
        aside.empty() ? std::make_error_code(std::errc::file_exists) : CopyAside(file_, aside);
    if (ec) {
        log_.Critical(
            holds + "; skipped them, and keeping a copy of the file failed: " + ec.message() + ".");
        return;
    }
    Connection& db = *db_;
    // All deletions share one transaction. If BEGIN fails, `rc` is not SQLITE_DONE, so the loop
    // and the commit are both skipped.
    int rc = Connection::Run(db.begin.get());
    for (std::size_t i = 0; i < contents.unreadableKeys.size() && rc == SQLITE_DONE; ++i) {
        const std::string& key = contents.unreadableKeys[i];
        sqlite3_bind_text(db.remove.get(), 1, key.data(), static_cast<int>(key.size()),
                          SQLITE_STATIC);
        rc = Connection::Run(db.remove.get());
    }
    if (rc == SQLITE_DONE) {
        rc = Connection::Run(db.commit.get());
    }
    // Without this, a failed delete or commit could leave a transaction open, and the next save's
    // BEGIN would fail.
    if (rc != SQLITE_DONE && sqlite3_get_autocommit(db.db) == 0) {
        Connection::Run(db.rollback.get());
    }
    log_.Critical(holds + "; kept a copy of the file as " + Quote(aside) +
                  (rc == SQLITE_DONE ? " and removed them from it." : " and skipped them."));
}

// Keeps a copy of the file and its log for later rescue. Whatever happens here, the caller goes on
// to open the file.
void PrefStore::KeepDamagedWal() {
    if (InspectWal(file_) != WalContent::Damaged) {
        return;
    }
    const std::string damaged = "The write-ahead log of the preference file " + Quote(file_) +
                                " is damaged and SQLite discards it";
    const fs::path aside = FreeAsideName(file_);
    const std::error_code ec =
        aside.empty() ? std::make_error_code(std::errc::file_exists) : CopyAside(file_, aside);
    if (ec) {
        log_.Critical(damaged + "; keeping a copy of it failed: " + ec.message() + ".");
        return;
    }
    log_.Critical(damaged + "; kept a copy of the file and its log as " + Quote(aside) + ".");
}

// Updates the state every time but logs only when the reason changes: a disk that stays full over
// ten saves gives one line.
void PrefStore::Report(SaveProblem problem, const std::string& reason, const std::string& line) {
    problem_ = problem;
    if (reason != reported_) {
        reported_ = reason;
        log_.Critical(line);
    }
}

void PrefStore::Disconnect() {
    // Leaves lock_ and the values alone, so the next attempt can reuse both.
    db_.reset();
}

} // namespace engine
