// What the store does when the file is good but cannot be used as usual: a full disk, a read-only
// folder, a lock another program holds, a second copy of the game, a damaged log beside the file.
// In each, the saved values survive byte for byte and the player is told why saving is off.

#include "FaultyVfs.h"
#include "StoreFixture.h"

#include "engine/log/Log.h"
#include "engine/store/PrefStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace engine::test {
namespace {

using Problem = PrefStore::SaveProblem;

/// A saved game with progress worth keeping.
void SeedProgress(Log& log, const fs::path& file) {
    // The store lives only inside this function, so a test that follows does not find it still
    // holding the file.
    PrefStore store(log);
    store.Open(file);
    store.SetInt("Coins", 123456);
    store.SetInt("CurrentELO", 900);
    store.SetInt("language", 1);
    store.SetFloat("AudioSlider", 0.25f);
    store.Save();
}

// Repeats the values written by SeedProgress, so the two must change together. The float is
// compared exactly, which works because 0.25 has an exact binary form.
void ExpectProgress(const PrefStore& store) {
    EXPECT_EQ(store.GetInt("Coins"), 123456);
    EXPECT_EQ(store.GetInt("CurrentELO"), 900);
    EXPECT_EQ(store.GetInt("language"), 1);
    EXPECT_EQ(store.GetFloat("AudioSlider"), 0.25f);
}

/// What a first start does with a store that reads nothing: write the first-run values.
void PlayFirstRun(PrefStore& store) {
    // Only a store that read nothing gets the starting coins, which is how a failed read could
    // overwrite real progress. The session key is set either way and is missing from the seeded
    // file, so it shows whether a new key survives.
    if (!store.HasKey("Coins")) {
        store.SetInt("Coins", 5000);
        store.SetInt("CurrentELO", 0);
    }
    store.SetInt("session", 1);
}

class PrefStoreConditionsTest : public PrefStoreTest {};

// One condition to simulate and the problem the store must report for it; name becomes the test's
// suffix.
struct FaultCase {
    const char* name;
    FaultyVfs::Fault fault;
    Problem problem;
};

class PrefStoreFaultTest : public PrefStoreConditionsTest,
                           public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PrefStoreFaultTest, KeepsTheFileReadsItAndSavesOnceItCan) {
    SeedProgress(log_, DbFile());
    const std::string before = ReadBytes(DbFile());
    // Created after seeding, so the seed goes through the system VFS, and before the store, so
    // that it outlives the files the store opens through it.
    FaultyVfs vfs;
    vfs.Set(GetParam().fault);

    PrefStore store(log_);
    store.Open(DbFile());
    ExpectProgress(store);
    EXPECT_EQ(store.saveProblem(), GetParam().problem);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_NE(ErrorLines()[0].find(DbFile().string()), std::string::npos) << ErrorLines()[0];

    // Differs from the seeded 123456, so the row check at the end can tell a write that landed
    // from the old value.
    store.SetInt("Coins", 124456);
    store.Save();
    store.Save();
    EXPECT_EQ(ErrorLines().size(), 1u) << "a lasting condition is reported once";
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(ReadBytes(DbFile()), before) << "the file stays exactly as it was";
    EXPECT_TRUE(FilesStartingWith("prefs.db.bad-").empty());

    // The same store goes on without being reopened: the next Save alone has to notice that
    // writing works again and deliver the change kept in memory.
    vfs.Set(FaultyVfs::Fault::None);
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.saveProblem(), Problem::None);
    // Looks at the rows through a separate connection, since the store's own getters could answer
    // from memory.
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value("Coins"), 124456);
    EXPECT_EQ(raw.Value("CurrentELO"), 900);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreFaultTest,
    ::testing::Values(FaultCase{"DiskFull", FaultyVfs::Fault::DiskFull, Problem::DiskFull},
                      FaultCase{"ReadOnlyFolder", FaultyVfs::Fault::ReadOnly, Problem::ReadOnly}),
    [](const ::testing::TestParamInfo<FaultCase>& param) { return param.param.name; });

TEST_F(PrefStoreConditionsTest, DiskFullBeforeTheFirstSaveLosesNothingOnceSpaceIsBack) {
    FaultyVfs vfs;
    vfs.Set(FaultyVfs::Fault::DiskFull);
    PrefStore store(log_);
    store.Open(DbFile());
    EXPECT_EQ(store.saveProblem(), Problem::DiskFull);
    // Nothing could be saved yet, so these values exist only in memory until the fault is cleared.
    PlayFirstRun(store);
    store.Save();
    vfs.Set(FaultyVfs::Fault::None);
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value("Coins"), 5000);
    EXPECT_EQ(raw.Value("session"), 1);
}

/// Another program's connection holding the file under an exclusive lock.
class ExclusiveHolder {
public:
    explicit ExclusiveHolder(const fs::path& file) : raw_(file) {
        // In WAL mode BEGIN EXCLUSIVE alone still lets others read; the exclusive locking mode is
        // what shuts them out. The UPDATE sets a value to itself, so the holder really writes but
        // the data stays the same.
        raw_.Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                  "UPDATE prefs SET value = value WHERE key = 'Coins';");
    }
    // Going back to NORMAL does not drop the lock by itself: SQLite releases it at the next access
    // to the file, which the SELECT provides.
    void Release() { raw_.Exec("COMMIT; PRAGMA locking_mode = NORMAL; SELECT 1 FROM prefs;"); }

private:
    RawDb raw_;
};

TEST_F(PrefStoreConditionsTest, LockHeldBrieflyAtStartIsWaitedFor) {
    SeedProgress(log_, DbFile());
    std::mutex mutex;
    std::condition_variable locked;
    bool holding = false;
    // The holder is built, released and destroyed inside the thread, so its connection is used by
    // that thread alone.
    std::thread other([&] {
        ExclusiveHolder holder(DbFile());
        {
            std::lock_guard guard(mutex);
            holding = true;
        }
        locked.notify_one();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        holder.Release();
    });
    {
        std::unique_lock guard(mutex);
        // Open must not start before the lock is held, or the test would pass without any waiting.
        // The flag covers a notification sent before this wait begins as well as a spurious
        // wakeup.
        locked.wait(guard, [&] { return holding; });
    }
    PrefStore store(log_);
    // Has to keep trying for what is left of the two seconds rather than give up at the first busy
    // answer.
    store.Open(DbFile());
    other.join();
    ExpectProgress(store);
    EXPECT_EQ(store.saveProblem(), Problem::None);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreConditionsTest, LockHeldLongerNeverLetsFirstRunValuesReplaceTheSavedOnes) {
    SeedProgress(log_, DbFile());
    PrefStore store(log_);
    {
        ExclusiveHolder holder(DbFile());
        // The lock is released further down on this same thread, so Open cannot wait it out and
        // has to return without the values.
        store.Open(DbFile());
        EXPECT_EQ(store.saveProblem(), Problem::Unavailable);
        ASSERT_EQ(ErrorLines().size(), 1u);
        EXPECT_NE(ErrorLines()[0].find("cannot be read"), std::string::npos) << ErrorLines()[0];
        PlayFirstRun(store);
        store.Save();
        EXPECT_TRUE(store.HasPendingChanges());
        holder.Release();
    }
    // First save with the file reachable, where memory and file disagree. The saved values win:
    // Coins goes from 5000 back to 123456 and CurrentELO from 0 to 900. The session key has no
    // saved counterpart, so it is added.
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    ExpectProgress(store);
    EXPECT_EQ(store.GetInt("session"), 1) << "what the saved game lacks is kept";
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value("Coins"), 123456);
    EXPECT_EQ(raw.Value("CurrentELO"), 900);
    EXPECT_EQ(raw.Value("session"), 1);
}

TEST_F(PrefStoreConditionsTest, SecondCopyReadsTheProgressAndNeverWrites) {
    SeedProgress(log_, DbFile());
    PrefStore first(log_);
    first.Open(DbFile());
    PrefStore second(log_);
    second.Open(DbFile());
    ExpectProgress(second);
    EXPECT_EQ(second.saveProblem(), Problem::InUse);
    ASSERT_EQ(ErrorLines().size(), 1u);
    // Both stores live in this process, so the process named as holding the file is the test's
    // own.
    EXPECT_NE(ErrorLines()[0].find("process " + std::to_string(getpid())), std::string::npos)
        << ErrorLines()[0];

    first.SetInt("Coins", 200000);
    first.Save();
    second.SetInt("Coins", 130000);
    // Must leave the file alone: the row stays at the first copy's 200000 instead of becoming
    // 130000.
    second.Save();
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value("Coins"), 200000);

    // The first copy closing does not hand the file over: the second plays on values that are
    // no longer the saved ones.
    first.Open({});
    second.Save();
    EXPECT_EQ(raw.Value("Coins"), 200000);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

TEST_F(PrefStoreConditionsTest, DamagedLogIsKeptWithItsDatabase) {
    SeedProgress(log_, DbFile());
    // Taken before the damaged log is put beside it, to compare with the copy set aside later.
    const std::string database = ReadBytes(DbFile());
    const std::string garbage = RandomBytes(5000, 11);
    WriteBytes(DbFile().string() + "-wal", garbage);

    PrefStore store(log_);
    store.Open(DbFile());
    ExpectProgress(store);
    ASSERT_EQ(ErrorLines().size(), 1u);
    const std::vector<fs::path> aside = FilesStartingWith("prefs.db.bad-");
    // Expects at least the database copy and its log. The checks below take the first entry as the
    // database and add the suffix for the log, so they rely on the shorter name being listed
    // first.
    ASSERT_GE(aside.size(), 2u);
    EXPECT_NE(ErrorLines()[0].find(aside[0].string()), std::string::npos) << ErrorLines()[0];
    EXPECT_EQ(ReadBytes(aside[0]), database);
    EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), garbage);

    // A sound log left by a crash is the file's own: it is read, and nothing is set aside.
    store.SetInt("Coins", 1);
    store.Save();
    {
        RawDb raw(DbFile());
        raw.KeepWalOnClose();
        raw.Exec("UPDATE prefs SET value = 2 WHERE key = 'Coins'");
    }
    // Lets go of the file first; otherwise the next store would count as a second copy.
    store.Open({});
    PrefStore again(log_);
    again.Open(DbFile());
    // The store itself saved 1, so reading 2 proves that the change made by the other connection
    // was picked up.
    EXPECT_EQ(again.GetInt("Coins"), 2);
    EXPECT_EQ(FilesStartingWith("prefs.db.bad-").size(), aside.size());
}

TEST_F(PrefStoreConditionsTest, SimultaneousFirstStartsLoseNoKey) {
    // The outcome depends on how the two processes interleave, so one pair would prove little.
    constexpr int kPairs = 200;
    enum Status { Saved = 10, InUse = 11, Other = 12 };
    int lost = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        // The folder is only named here, not created, so both copies also compete to create it.
        const fs::path folder = dir_ / ("pair" + std::to_string(pair));
        const fs::path file = folder / "prefs.db";
        std::vector<pid_t> children;
        for (int copy = 0; copy < 2; ++copy) {
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The copy that finds the file taken says so on standard error, as it must.
                std::freopen("/dev/null", "w", stderr);
                Log log;
                log.SetEcho(false);
                PrefStore store(log);
                store.Open(file);
                store.SetInt("copy" + std::to_string(copy), 1);
                store.Save();
                const bool saved = !store.HasPendingChanges();
                // Reports the outcome as an exit code. _exit skips destructors and exit handlers,
                // so the child neither runs the parent's test cleanup nor closes its store in an
                // orderly way.
                _exit(saved ? Saved : store.saveProblem() == Problem::InUse ? InUse : Other);
            }
            children.push_back(child);
        }
        std::vector<int> statuses;
        for (const pid_t child : children) {
            int raw = 0;
            waitpid(child, &raw, 0);
            // A child ended by a signal has no exit code and gets -1, which the tally below counts
            // as a loss.
            statuses.push_back(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1);
        }
        RawDb raw(file);
        for (int copy = 0; copy < 2; ++copy) {
            const bool kept = raw.Value("copy" + std::to_string(copy)) == 1;
            // What a copy claimed must match the file in both directions. Copy 0 saved with its
            // key present and copy 1 in use with its key absent adds nothing; a claimed save
            // without the key adds one, and so does a key whose writer said it had not saved.
            if ((statuses[copy] == Saved) != kept || statuses[copy] == Other ||
                statuses[copy] == -1) {
                ++lost;
            }
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            // A file half made by the other copy must not be taken for a damaged one and set
            // aside.
            lost += entry.path().filename().string().find(".bad-") != std::string::npos ? 1 : 0;
        }
    }
    EXPECT_EQ(lost, 0) << "of " << kPairs << " pairs";
}

} // namespace
} // namespace engine::test
