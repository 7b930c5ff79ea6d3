#pragma once

#include <memory>

namespace engine::test {

/// Makes SQLite fail the way a full disk or a read-only folder does, for the store's tests, when
/// neither can be had for real (root writes through every permission bit; mounting a small
/// filesystem takes privileges). While an object lives it is SQLite's default VFS: a thin layer
/// over the system's own that passes everything through until a fault is set.
class FaultyVfs {
public:
    enum class Fault {
        None,
        /// Every write, and the growth of the shared-memory index, fails with ENOSPC.
        DiskFull,
        /// Files open read-only, no new file can be created, the shared-memory index cannot be
        /// made: what a folder the player cannot write looks like to SQLite.
        ReadOnly,
    };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void Set(Fault fault) { fault_ = fault; }
    Fault fault() const { return fault_; }

private:
    Fault fault_ = Fault::None;
    struct Registration;
    std::unique_ptr<Registration> registration_;
};

} // namespace engine::test
