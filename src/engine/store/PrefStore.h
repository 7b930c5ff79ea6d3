#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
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
/// Failures of the file (corrupt, foreign, unwritable, removed) never throw or crash: they are
/// reported with `Log::Critical` and the in-memory values stay usable.
class PrefStore {
public:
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
    /// in-memory contents, pending changes included, with the keys stored there. A file that cannot
    /// be used is renamed aside next to it (`<name>.bad-YYYYMMDD-HHMMSS[-N]`, sidecar files along)
    /// and the store starts empty on a fresh file at the same path.
    void Open(const std::filesystem::path& file);

    /// The bound file; empty while the store is unbound.
    const std::filesystem::path& File() const { return file_; }

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// Any float, NaN and infinities included, is kept bit for bit.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;

    /// Every key, sorted by key (byte order).
    std::vector<Entry> Entries() const;

    /// Writes the keys changed since the last successful flush in one transaction. On failure the
    /// changes stay pending and the next `Save` retries. Does nothing while unbound.
    void Save();

    /// Whether a `Save` would write anything.
    bool HasPendingChanges() const;

private:
    class Connection;
    enum class ConnectResult { Ok, BadFile, Failed };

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
    /// Opens `file_` and adopts its keys that are not in memory yet. `reason` explains a result
    /// other than Ok.
    ConnectResult Connect(std::string& reason);
    /// Connects, setting an unusable file aside first when needed. Logs its own failures.
    bool ConnectOrRecover();
    void Disconnect();

    Log& log_;
    std::filesystem::path file_;
    Map values_;
    /// Slots with `dirty` set; node pointers stay valid because keys are never erased.
    std::vector<Map::value_type*> dirty_;
    /// Set when the file may no longer hold what was flushed before (a failed flush, a lost
    /// connection): the next flush writes every key, not only the dirty ones.
    bool writeAll_ = false;
    std::unique_ptr<Connection> db_;
};

} // namespace engine
