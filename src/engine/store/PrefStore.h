#pragma once

#include "engine/store/StoreLock.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Log;

/// The game's persistent key-value preferences: int32 or float values under case-sensitive keys,
/// kept in memory and written to a SQLite file on `Save`.
///
/// Each key remembers the type it was last set with: reading it as the other type yields the
/// caller's default, and setting it as the other type replaces it.
///
/// The destructor does not flush. The platform calls `Save` at the moments it chooses (scene loads,
/// orderly exit), so a crash never looks like a clean exit and half-finished state is never written
/// behind the game's back. Unsaved changes are simply dropped on destruction.
///
/// Nothing a player saved is ever destroyed. Only a file that is damaged or not a store of ours is
/// set aside (renamed, never deleted). Everything else that keeps a flush from landing (a full
/// disk, a read-only file or folder, missing permissions, a lock held by another program) is a
/// condition: the file stays exactly as it is, its values are read when they can be, the next
/// flush retries, and values the game played with while the file could not be read never replace
/// the saved ones. One copy of the game writes a file at a time (see `StoreLock`); another copy
/// reads it and saves nothing. None of this throws: each condition is reported once with
/// `Log::Critical`, and `saveProblem` tells the interface why saving is off.
class PrefStore {
public:
    /// Why changes are not reaching the file, while they are not.
    enum class SaveProblem {
        None,        ///< flushes land (or nothing was tried yet, or the store is unbound)
        InUse,       ///< another copy of the game holds the file: this one never writes it
        ReadOnly,    ///< the file or its folder cannot be written; the next flush retries
        DiskFull,    ///< no space left on the disk; the next flush retries
        Unavailable, ///< locked, busy or failing otherwise; the next flush retries
    };

    /// One key with its value, for dumps. Only the field matching `isFloat` is meaningful; the
    /// other is zero.
    struct Entry {
        std::string key;
        bool isFloat = false;
        int32_t intValue = 0;
        float floatValue = 0.0f;
    };

    /// An empty in-memory store, bound to no file. `log` must outlive the store.
    explicit PrefStore(Log& log);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    /// Binds the store to `file` (creating folders and the file as needed) and replaces the
    /// in-memory contents, pending changes included, with the keys stored there. A damaged or
    /// foreign file is renamed aside next to it (`<name>.bad-YYYYMMDD-HHMMSS[-N]`, sidecar files
    /// along) and the store starts empty on a fresh file at the same path. A write-ahead log that
    /// is not one, or rows the store cannot read, are kept the same way as a copy of the file,
    /// before anything is rewritten. Waits a few seconds for a file another program has locked.
    void Open(const std::filesystem::path& file);

    /// The bound file; empty while the store is unbound.
    const std::filesystem::path& File() const { return file_; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Any float, NaN and infinities included, is kept bit for bit.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;
    /// The key with its value and type; nullopt when it is absent.
    std::optional<Entry> Find(std::string_view key) const;

    /// Every key, sorted by key (byte order).
    std::vector<Entry> Entries() const;

    /// Writes the keys changed since the last successful flush in one transaction. On failure the
    /// changes stay pending and the next `Save` retries. Does nothing while unbound or while
    /// another copy of the game holds the file.
    void Save();

    /// Whether a `Save` would write anything.
    bool HasPendingChanges() const;

    SaveProblem saveProblem() const { return problem_; }

private:
    class Connection;
    struct Contents;
    /// Immutable reads a file without locks or sidecars: only safe while it has no log.
    enum class Access { ReadWrite, ReadOnly, Immutable };
    /// How an attempt on the file ended: damage is set aside, a condition is waited out.
    struct Outcome {
        enum class Kind { Ok, Damaged, Condition } kind = Kind::Ok;
        SaveProblem problem = SaveProblem::None; ///< what a condition keeps from working
        std::string reason;
    };

    struct Slot {
        bool isFloat = false;
        int32_t bits = 0; ///< The int value, or the float's bit pattern.
        bool dirty = false;
    };

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Map = std::unordered_map<std::string, Slot, KeyHash, std::equal_to<>>;

    void Set(std::string_view key, bool isFloat, int32_t bits);
    /// Opens `file_` and reads every row into `contents`. ReadWrite also readies the file for
    /// flushes, creating it when needed, and keeps the connection in `db_`.
    Outcome Connect(Access access, Contents& contents);
    /// The fallback when the file cannot be opened for writing: its values without a writer's
    /// files, so a read-only folder or a full disk still shows the player's progress.
    Outcome ReadOnly(Contents& contents);
    /// Connects for writing, setting a damaged file aside first when needed, and adopts the
    /// file's values. Reports its own failures.
    bool ConnectOrRecover();
    /// Plays on without writing the file: reads what it can (unless `contents` holds a read
    /// already) and says why once, with `line` as the start of the report.
    void CarryOnWithout(SaveProblem problem, const std::string& reason, std::string line,
                        Contents& contents);
    /// Takes the file's values into memory: values set since a successful read are newer than
    /// the file's and stay; values played with while the file could not be read give way.
    void Adopt(Contents& contents);
    /// Keeps a copy of a file whose rows the store cannot read, then drops those rows.
    void KeepUnreadableRows(const Contents& contents);
    /// Keeps a copy of the file when its write-ahead log is damaged, before SQLite discards it.
    void KeepDamagedWal();
    /// Records why saving is off and logs `line` once per distinct reason.
    void Report(SaveProblem problem, const std::string& reason, const std::string& line);
    void Disconnect();

    Log& log_;
    std::filesystem::path file_;
    Map values_;
    /// Slots with `dirty` set; node pointers stay valid because keys are never erased.
    std::vector<Map::value_type*> dirty_;
    /// Set when the file may no longer hold what was flushed before (a failed flush, a lost
    /// connection): the next flush writes every key, not only the dirty ones.
    bool writeAll_ = false;
    /// Whether memory holds the file's values (or the file had none): until then nothing is
    /// written over them.
    bool loaded_ = true;
    bool starting_ = false;           ///< inside `Open`, which waits longer for a locked file
    bool walChecked_ = false;         ///< the log was looked at since `Open`
    bool unreadableReported_ = false; ///< skipped rows were reported since `Open`
    SaveProblem problem_ = SaveProblem::None;
    std::string reported_; ///< the reason last logged, so a lasting condition is logged once
    StoreLock lock_;
    std::unique_ptr<Connection> db_;
};

} // namespace engine
