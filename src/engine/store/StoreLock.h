#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// Keeps other copies of the game from writing the same preference file: an exclusive advisory
/// lock (flock) on `<file>.lock`, held while the object lives and released by the kernel when the
/// process dies, so a crash never leaves a stale lock behind. The holder's process id is written
/// into the file, for the message of the copy that finds it taken.
class StoreLock {
public:
    enum class State {
        Held,        ///< this object holds the lock
        HeldByOther, ///< another open file description holds it (another copy of the game)
        Unavailable, ///< the lock file cannot be opened (a read-only folder): nobody can write
    };

    /// Tries once, without waiting. `detail` explains HeldByOther (the holder's process, when
    /// known) and Unavailable (the system's reason).
    static StoreLock Take(const std::filesystem::path& file, std::string& detail);

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State state() const { return state_; }

    /// Whether the lock is held on the file now at `file`'s lock path: false once the data folder
    /// was removed or replaced under the game, when the lock guards a file nobody else opens.
    bool GuardsFileAt(const std::filesystem::path& file) const;

private:
    void Release();

    int fd_ = -1;
    State state_ = State::Unavailable;
};

} // namespace engine
