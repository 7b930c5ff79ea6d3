#include "engine/store/PrefStore.h"

#include "engine/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// File layout, version 1: one row per key. Floats are stored as their 32-bit pattern in the
// INTEGER column, because a REAL column would turn NaN into NULL and could not keep NaN payloads.
constexpr int64_t kSchemaVersion = 1;
constexpr const char* kCreateSchemaSql = "BEGIN IMMEDIATE;"
                                         "CREATE TABLE prefs ("
                                         " key TEXT PRIMARY KEY NOT NULL,"
                                         " type TEXT NOT NULL,"
                                         " value INTEGER NOT NULL"
                                         ") STRICT, WITHOUT ROWID;"
                                         "PRAGMA user_version = 1;"
                                         "COMMIT;";
constexpr const char* kUpsertSql = "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                                   " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                                   " value = excluded.value";
constexpr const char* kSelectSql = "SELECT key, type, value FROM prefs";

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";

struct ColumnShape {
    std::string_view name;
    std::string_view type;
    int primaryKey;
};
constexpr std::array<ColumnShape, 3> kColumns = {{
    {"key", "TEXT", 1},
    {"type", "TEXT", 0},
    {"value", "INTEGER", 0},
}};

// Another process (a second game instance) may briefly hold the write lock; a flush at a scene
// change can afford to wait this long for it.
constexpr int kBusyTimeoutMs = 1000;

// Files SQLite keeps next to a database; they travel with it when it is set aside.
constexpr std::array<std::string_view, 3> kSidecarSuffixes = {"-wal", "-shm", "-journal"};

constexpr int kMaxAsideAttempts = 1000;

struct StmtDeleter {
    void operator()(sqlite3_stmt* stmt) const noexcept { sqlite3_finalize(stmt); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

std::string_view ColumnText(sqlite3_stmt* stmt, int column) {
    const unsigned char* text = sqlite3_column_text(stmt, column);
    const int bytes = sqlite3_column_bytes(stmt, column);
    if (text == nullptr || bytes <= 0) {
        return {};
    }
    return {reinterpret_cast<const char*>(text), static_cast<std::size_t>(bytes)};
}

// Errors that say nothing about the file itself: retry later rather than set the file aside.
bool IsTransient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_INTERRUPT;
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

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
    return std::string(text.data(), length);
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

bool PathTaken(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // An unknown status (stat failed for another reason) counts as taken: never risk a clash.
    return status.type() != fs::file_type::not_found;
}

bool PathExists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

} // namespace

/// An open database with the statements the store reuses.
class PrefStore::Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        upsert.reset();
        begin.reset();
        commit.reset();
        rollback.reset();
        sqlite3_close_v2(db);
    }

    /// Prepares `sql` into `out`; returns the SQLite result code.
    int Prepare(const char* sql, Stmt& out) const {
        sqlite3_stmt* raw = nullptr;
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
        const int rc = sqlite3_step(stmt);
        sqlite3_reset(stmt);
        return rc;
    }

    std::string Message(int rc) const {
        const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return message != nullptr ? message : "unknown SQLite error";
    }

    /// Closing must not touch a file that is about to be set aside: no checkpoint of a foreign
    /// write-ahead log into it.
    void LeaveFileAsIs() const {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    sqlite3* db = nullptr;
    Stmt upsert;
    Stmt begin;
    Stmt commit;
    Stmt rollback;
};

PrefStore::PrefStore(Log& log) : log_(log) {}

PrefStore::~PrefStore() = default;

void PrefStore::Open(const fs::path& file) {
    Disconnect();
    values_.clear();
    dirty_.clear();
    writeAll_ = false;
    file_ = file;
    if (file_.empty()) {
        return;
    }
    if (!ConnectOrRecover()) {
        // Whatever is set from now on is written once the file becomes usable.
        writeAll_ = true;
    }
}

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
    return std::bit_cast<float>(it->second.bits);
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    Set(key, false, value);
}

void PrefStore::SetFloat(std::string_view key, float value) {
    Set(key, true, std::bit_cast<int32_t>(value));
}

bool PrefStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, slot] : values_) {
        Entry entry;
        entry.key = key;
        entry.isFloat = slot.isFloat;
        if (slot.isFloat) {
            entry.floatValue = std::bit_cast<float>(slot.bits);
        } else {
            entry.intValue = slot.bits;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

bool PrefStore::HasPendingChanges() const {
    return !file_.empty() && (!dirty_.empty() || (writeAll_ && !values_.empty()));
}

void PrefStore::Set(std::string_view key, bool isFloat, int32_t bits) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), Slot{isFloat, bits, false}).first;
    } else if (it->second.isFloat == isFloat && it->second.bits == bits) {
        return;
    } else {
        it->second.isFloat = isFloat;
        it->second.bits = bits;
    }
    if (!it->second.dirty) {
        it->second.dirty = true;
        dirty_.push_back(&*it);
    }
}

void PrefStore::Save() {
    if (!HasPendingChanges()) {
        return;
    }
    if (db_ == nullptr && !ConnectOrRecover()) {
        return;
    }

    const std::size_t count = writeAll_ ? values_.size() : dirty_.size();
    const auto fail = [&](const std::string& reason) {
        log_.Critical("Could not save preferences to " + Quote(file_) + ": " + reason +
                      "; the changes to " + std::to_string(count) +
                      " keys stay in memory and the next save retries.");
        Disconnect();
        writeAll_ = true;
    };

    Connection& db = *db_;
    // A file deleted or replaced under an open connection would swallow the writes unseen.
    int moved = 0;
    if (sqlite3_file_control(db.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved != 0) {
        fail("the file was removed or replaced while the game was running");
        return;
    }

    int rc = Connection::Run(db.begin.get());
    if (rc != SQLITE_DONE) {
        fail(db.Message(rc));
        return;
    }
    const auto write = [&](const Map::value_type& item) {
        sqlite3_stmt* stmt = db.upsert.get();
        const std::string_view type = item.second.isFloat ? kFloatType : kIntType;
        sqlite3_bind_text(stmt, 1, item.first.data(), static_cast<int>(item.first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_STATIC);
        sqlite3_bind_int(stmt, 3, item.second.bits);
        return Connection::Run(stmt);
    };
    rc = SQLITE_DONE;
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
        rc = Connection::Run(db.commit.get());
    }
    if (rc != SQLITE_DONE) {
        const std::string reason = db.Message(rc);
        if (sqlite3_get_autocommit(db.db) == 0) {
            Connection::Run(db.rollback.get());
        }
        fail(reason);
        return;
    }

    for (Map::value_type* item : dirty_) {
        item->second.dirty = false;
    }
    dirty_.clear();
    writeAll_ = false;
}

PrefStore::ConnectResult PrefStore::Connect(std::string& reason) {
    std::error_code ec;
    const fs::path folder = file_.parent_path();
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) {
            reason = "cannot create the folder " + Quote(folder) + ": " + ec.message();
            return ConnectResult::Failed;
        }
    }
    const fs::file_status status = fs::status(file_, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        reason = "it is not a regular file";
        return ConnectResult::BadFile;
    }

    auto connection = std::make_unique<Connection>();
    Connection& db = *connection;
    const auto failWith = [&](int rc) {
        reason = db.Message(rc);
        if (IsTransient(rc) || !existed) {
            return ConnectResult::Failed;
        }
        db.LeaveFileAsIs();
        return ConnectResult::BadFile;
    };
    const auto badFile = [&](std::string why) {
        reason = std::move(why);
        db.LeaveFileAsIs();
        return ConnectResult::BadFile;
    };

    int rc =
        sqlite3_open_v2(file_.string().c_str(), &db.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        return failWith(rc);
    }
    sqlite3_busy_timeout(db.db, kBusyTimeoutMs);

    // Read-only checks first: nothing is written to the file until it is known to be ours.
    int64_t version = 0;
    if ((rc = db.QueryInt("PRAGMA user_version", version)) != SQLITE_OK) {
        return failWith(rc);
    }
    {
        Stmt check;
        if ((rc = db.Prepare("PRAGMA quick_check", check)) != SQLITE_OK) {
            return failWith(rc);
        }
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
    if ((rc = db.QueryInt("SELECT count(*) FROM sqlite_master", objects)) != SQLITE_OK) {
        return failWith(rc);
    }
    const bool fresh = version == 0 && objects == 0;
    if (!fresh) {
        if (version == 0) {
            return badFile("it is a database of some other program");
        }
        if (version != kSchemaVersion) {
            return badFile("its layout version is " + std::to_string(version) + ", expected " +
                           std::to_string(kSchemaVersion));
        }
        Stmt info;
        if ((rc = db.Prepare("PRAGMA table_info(prefs)", info)) != SQLITE_OK) {
            return failWith(rc);
        }
        std::size_t column = 0;
        bool shapeOk = true;
        while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
            if (column >= kColumns.size() || ColumnText(info.get(), 1) != kColumns[column].name ||
                ColumnText(info.get(), 2) != kColumns[column].type ||
                sqlite3_column_int(info.get(), 5) != kColumns[column].primaryKey) {
                shapeOk = false;
            }
            ++column;
        }
        if (rc != SQLITE_DONE) {
            return failWith(rc);
        }
        if (!shapeOk || column != kColumns.size()) {
            return badFile(column == 0 ? "it has no prefs table"
                                       : "its prefs table has an unexpected shape");
        }
    }

    std::vector<std::pair<std::string, Slot>> loaded;
    std::vector<std::string> skipped;
    if (!fresh) {
        Stmt select;
        if ((rc = db.Prepare(kSelectSql, select)) != SQLITE_OK) {
            return failWith(rc);
        }
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key(ColumnText(select.get(), 0));
            const std::string_view type = ColumnText(select.get(), 1);
            const bool isInteger = sqlite3_column_type(select.get(), 2) == SQLITE_INTEGER;
            const int64_t value = sqlite3_column_int64(select.get(), 2);
            if (type != kIntType && type != kFloatType) {
                skipped.push_back("Preference '" + key + "' in " + Quote(file_) +
                                  " has the unknown type '" + std::string(type) + "'; skipped it.");
                continue;
            }
            if (!isInteger || value < std::numeric_limits<int32_t>::min() ||
                value > std::numeric_limits<int32_t>::max()) {
                skipped.push_back("Preference '" + key + "' in " + Quote(file_) +
                                  " holds a value that is not a 32-bit pattern; skipped it.");
                continue;
            }
            loaded.emplace_back(std::move(key),
                                Slot{type == kFloatType, static_cast<int32_t>(value), false});
        }
        if (rc != SQLITE_DONE) {
            return failWith(rc);
        }
    }

    // WAL with synchronous=NORMAL: a commit appends to the log without waiting for the disk, and a
    // power cut can at worst lose the latest flushes, never corrupt the file. Failing to switch
    // (a read-only file) is not fatal; the flush reports the real problem.
    sqlite3_exec(db.db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                 nullptr);
    if (fresh) {
        rc = sqlite3_exec(db.db, kCreateSchemaSql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            reason = "cannot create the table: " + db.Message(rc);
            sqlite3_exec(db.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return ConnectResult::Failed;
        }
    }
    if ((rc = db.Prepare(kUpsertSql, db.upsert)) != SQLITE_OK ||
        (rc = db.Prepare("BEGIN IMMEDIATE", db.begin)) != SQLITE_OK ||
        (rc = db.Prepare("COMMIT", db.commit)) != SQLITE_OK ||
        (rc = db.Prepare("ROLLBACK", db.rollback)) != SQLITE_OK) {
        reason = db.Message(rc);
        return ConnectResult::Failed;
    }

    // Values already in memory are newer than the file's (a reconnect after a failed flush).
    for (auto& [key, slot] : loaded) {
        values_.try_emplace(std::move(key), slot);
    }
    for (const std::string& line : skipped) {
        log_.Critical(line);
    }
    db_ = std::move(connection);
    return ConnectResult::Ok;
}

bool PrefStore::ConnectOrRecover() {
    std::string reason;
    const ConnectResult result = Connect(reason);
    if (result == ConnectResult::Ok) {
        return true;
    }
    if (result == ConnectResult::Failed) {
        log_.Critical("Cannot open the preference file " + Quote(file_) + ": " + reason +
                      "; preferences stay in memory and the next save retries.");
        return false;
    }

    // Find a free name next to the file, for the file and its sidecars alike.
    const std::string base = file_.filename().string() + ".bad-" + Timestamp();
    fs::path aside;
    for (int attempt = 1; attempt <= kMaxAsideAttempts && aside.empty(); ++attempt) {
        fs::path candidate =
            file_.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
        bool taken = PathTaken(candidate);
        for (std::string_view suffix : kSidecarSuffixes) {
            taken = taken || PathTaken(WithSuffix(candidate, suffix));
        }
        if (!taken) {
            aside = std::move(candidate);
        }
    }
    std::error_code ec;
    if (aside.empty()) {
        ec = std::make_error_code(std::errc::file_exists);
    } else {
        fs::rename(file_, aside, ec);
        for (std::string_view suffix : kSidecarSuffixes) {
            const fs::path sidecar = WithSuffix(file_, suffix);
            if (!ec && PathExists(sidecar)) {
                fs::rename(sidecar, WithSuffix(aside, suffix), ec);
            }
        }
    }
    if (ec) {
        log_.Critical(
            "The preference file " + Quote(file_) + " cannot be used (" + reason +
            ") and moving it aside" + (aside.empty() ? std::string() : " to " + Quote(aside)) +
            " failed: " + ec.message() + "; preferences stay in memory and the next save retries.");
        return false;
    }

    std::string freshReason;
    if (Connect(freshReason) != ConnectResult::Ok) {
        log_.Critical("The preference file " + Quote(file_) + " cannot be used (" + reason +
                      "); moved it to " + Quote(aside) + ", but a new file cannot be created: " +
                      freshReason + "; preferences stay in memory and the next save retries.");
        return false;
    }
    log_.Critical("The preference file " + Quote(file_) + " cannot be used (" + reason +
                  "); moved it to " + Quote(aside) + " and started a new one in its place.");
    return true;
}

void PrefStore::Disconnect() {
    db_.reset();
}

} // namespace engine
