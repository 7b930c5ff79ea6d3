/*
 * Checks the preference store through its public calls and against the file it writes. Tests set
 * values and save, then look again through a second store or a raw SQLite connection, because the
 * first store could answer from memory and hide a lost write. Others damage the file, change rows
 * behind the store's back or take its folder away, then check the set-aside copies, the error
 * lines and the pending changes. Order and scope matter: a store has to be unbound or destroyed
 * before the file can be reopened as its only user.
 */
#include "engine/store/PrefStore.h"

#include "StoreFixture.h"

#include "engine/log/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace engine::test {
namespace {

using namespace std::string_literals;

TEST_F(PrefStoreTest, DefaultsAndTypeMemory) {
    // Not opened on a file, so this test covers the behavior in memory alone.
    PrefStore store(log_);
    EXPECT_TRUE(store.File().empty());
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);

    store.SetInt("lap", 3);
    EXPECT_TRUE(store.HasKey("lap"));
    EXPECT_FALSE(store.HasKey("Lap")) << "keys are case-sensitive";
    EXPECT_EQ(store.GetInt("lap"), 3);
    // A key holds one value of one type. Asking for the other type gives the caller's default,
    // with no conversion; -1 is passed so that a converted 3 or a plain 0 would show.
    EXPECT_EQ(store.GetFloat("lap", -1.0f), -1.0f) << "an int key does not read as a float";

    store.SetFloat("lap", 2.5f);
    EXPECT_EQ(store.GetInt("lap", -1), -1) << "SetFloat replaced the int";
    EXPECT_EQ(store.GetFloat("lap"), 2.5f);

    store.SetInt("lap", 4);
    store.SetFloat("best", 61.25f);
    // The entries come sorted by key: "best" is listed before "lap" although it was set later.
    const std::vector<PrefStore::Entry> entries = store.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "best");
    EXPECT_TRUE(entries[0].isFloat);
    EXPECT_EQ(entries[0].floatValue, 61.25f);
    EXPECT_EQ(entries[1].key, "lap");
    EXPECT_FALSE(entries[1].isFloat);
    EXPECT_EQ(entries[1].intValue, 4);

    // Unbound: nothing to flush to, and nothing appears on disk.
    EXPECT_FALSE(store.HasPendingChanges());
    store.Save();
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, RoundTripKeepsExactValuesAndOddKeys) {
    struct Case {
        std::string key;
        bool isFloat;
        // Floats are kept and compared as bit patterns, because a NaN is unequal to itself and
        // -0.0 equals 0.0, so comparing as floats would fail on the one and miss a lost sign on
        // the other.
        uint32_t bits;
    };
    const auto floatBits = [](float value) { return std::bit_cast<uint32_t>(value); };
    // The keys include quotes, SQL text, an empty string, two that differ only in case and one
    // with a NUL inside, whose s suffix keeps the part after the NUL. The plain integers differ
    // from row to row, so a value stored under the wrong key shows.
    const std::vector<Case> cases = {
        {"int.min", false, std::bit_cast<uint32_t>(std::numeric_limits<int32_t>::min())},
        {"int.max", false, std::bit_cast<uint32_t>(std::numeric_limits<int32_t>::max())},
        {"int.minus.one", false, 0xffffffffu},
        {"nan.payload", true, 0x7fc01234u},
        {"nan.negative.signalling", true, 0xff800001u},
        {"inf", true, floatBits(std::numeric_limits<float>::infinity())},
        {"-inf", true, floatBits(-std::numeric_limits<float>::infinity())},
        {"minus.zero", true, floatBits(-0.0f)},
        {"denormal", true, floatBits(std::numeric_limits<float>::denorm_min())},
        {"", false, 11},
        {"key with spaces", false, 12},
        {"it's \"quoted\"", false, 13},
        {"'; DROP TABLE prefs; --", false, 14},
        {"ünïcödé ключ 鍵 🏎", true, floatBits(0.1f)},
        {"Case", false, 15},
        {"case", false, 16},
        {"nul\0inside"s, false, 17},
    };
    {
        PrefStore store(log_);
        store.Open(DbFile());
        for (const Case& c : cases) {
            if (c.isFloat) {
                store.SetFloat(c.key, std::bit_cast<float>(c.bits));
            } else {
                store.SetInt(c.key, std::bit_cast<int32_t>(c.bits));
            }
        }
        EXPECT_TRUE(store.HasPendingChanges());
        store.Save();
        EXPECT_FALSE(store.HasPendingChanges());
    }

    PrefStore reopened(log_);
    reopened.Open(DbFile());
    // Catches keys that were merged, such as two differing only in case, or extra rows that a
    // lookup by key would miss.
    EXPECT_EQ(reopened.Entries().size(), cases.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(reopened.HasKey(c.key));
        if (c.isFloat) {
            // The defaults 1.0f and 99 do not occur in the table, so a value that was not found
            // cannot pass as a match.
            EXPECT_EQ(std::bit_cast<uint32_t>(reopened.GetFloat(c.key, 1.0f)), c.bits);
            EXPECT_EQ(reopened.GetInt(c.key, 99), 99);
        } else {
            EXPECT_EQ(reopened.GetInt(c.key, 99), std::bit_cast<int32_t>(c.bits));
            EXPECT_EQ(reopened.GetFloat(c.key, 1.0f), 1.0f);
        }
    }
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(PrefStoreTest, UnflushedWritesStayOffDisk) {
    {
        PrefStore store(log_);
        store.Open(DbFile());
        store.SetInt("saved", 1);
        store.Save();
        store.SetInt("saved", 5);
        store.SetFloat("unsaved", 2.0f);

        // Opened while the first store still has unsaved changes, so it shows what is in the file
        // at that moment: 1, not the 5 held in memory.
        PrefStore other(log_);
        other.Open(DbFile());
        EXPECT_EQ(other.GetInt("saved"), 1);
        EXPECT_FALSE(other.HasKey("unsaved"));
    } // Destroyed with pending changes: the destructor must not flush them.

    PrefStore after(log_);
    after.Open(DbFile());
    EXPECT_EQ(after.GetInt("saved"), 1);
    EXPECT_FALSE(after.HasKey("unsaved"));
}

TEST_F(PrefStoreTest, FlushWritesOnlyChangedKeys) {
    PrefStore store(log_);
    store.Open(DbFile());
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.Save();

    // Tamper behind the store's back: rows the store rewrites lose the tampered value.
    RawDb raw(DbFile());
    // 99 acts as a marker: if the save wrote every key, the store's own 2 would replace it.
    raw.Exec("UPDATE prefs SET value = 99 WHERE key = 'b'");
    store.SetInt("a", 10);
    store.SetInt("b", 2); // Same value as before: not a change.
    // Only "a" accounts for this, since "b" was set to the value it already had.
    EXPECT_TRUE(store.HasPendingChanges());
    store.Save();
    EXPECT_EQ(raw.Value("a"), 10);
    EXPECT_EQ(raw.Value("b"), 99);

    // The same marker for a save with no changes at all: 77 must survive, although the store holds
    // 10.
    raw.Exec("UPDATE prefs SET value = 77 WHERE key = 'a'");
    EXPECT_FALSE(store.HasPendingChanges());
    store.Save();
    EXPECT_EQ(raw.Value("a"), 77) << "a flush without changes writes nothing";
}

struct BadFileCase {
    const char* name;
    // Builds the bad file at the given path. It is a plain function pointer, which the lambdas in
    // the table convert to because they capture nothing.
    void (*make)(const fs::path& file);
    // A directory has no bytes to compare, so the test looks for the file inside it instead.
    bool isDirectory;
};

class PrefStoreBadFileTest : public PrefStoreTest,
                             public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefStoreBadFileTest, IsSetAsideAndReplacedByAFreshFile) {
    const fs::path file = DbFile();
    GetParam().make(file);
    const fs::path wal = fs::path(file.string() + "-wal");
    // Has to be checked before the store opens, which may create or remove a log of its own.
    const bool hadWal = fs::exists(wal);
    const std::string original = GetParam().isDirectory ? "" : ReadBytes(file);
    const std::string originalWal = hadWal ? ReadBytes(wal) : "";

    PrefStore store(log_);
    store.Open(file);

    const std::vector<fs::path> aside = FilesStartingWith("prefs.db.bad-");
    std::vector<fs::path> asideMain;
    for (const fs::path& path : aside) {
        // A set-aside file can have sidecar files next to it; leaving them out gives one entry per
        // incident, which must be exactly one.
        if (path.string().find("-wal") == std::string::npos &&
            path.string().find("-shm") == std::string::npos) {
            asideMain.push_back(path);
        }
    }
    ASSERT_EQ(asideMain.size(), 1u);
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    // The error line must name the original path and the copy, so that the player can find the old
    // data.
    EXPECT_NE(errors[0].find(asideMain[0].string()), std::string::npos) << errors[0];

    if (GetParam().isDirectory) {
        EXPECT_TRUE(fs::exists(asideMain[0] / "inside.txt"));
    } else {
        EXPECT_EQ(ReadBytes(asideMain[0]), original);
    }
    if (hadWal) {
        // The log has to move along under the matching name, because SQLite finds it by adding
        // -wal to the database's name.
        EXPECT_EQ(ReadBytes(asideMain[0].string() + "-wal"), originalWal);
    }

    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.File(), file);
    store.SetInt("after", 3);
    store.Save();
    // Unbinds the file so that the next store is its only user; the error count below would
    // otherwise include a line about the file being in use.
    store.Open({});
    PrefStore reopened(log_);
    reopened.Open(file);
    EXPECT_EQ(reopened.GetInt("after"), 3);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrefStoreBadFileTest,
    ::testing::Values(
        BadFileCase{"RandomBytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(4096, 7)); },
                    false},
        BadFileCase{"TruncatedDatabase",
                    [](const fs::path& f) {
                        {
                            // The inner scope closes this connection before the bytes are read, so
                            // they are those of a finished database.
                            RawDb raw(f);
                            raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type "
                                     "TEXT NOT NULL, value INTEGER NOT NULL) STRICT, WITHOUT "
                                     "ROWID; PRAGMA user_version = 1;");
                            // Fills the table with 2000 rows, from key.00001 to key.02000, so the
                            // file spans many pages and cutting it in half loses some while the
                            // header stays valid.
                            raw.Exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 2000) INSERT INTO prefs SELECT "
                                     "printf('key.%05d', i), 'int', i FROM n");
                        }
                        const std::string bytes = ReadBytes(f);
                        WriteBytes(f, bytes.substr(0, bytes.size() / 2));
                    },
                    false},
        BadFileCase{"OtherSchema",
                    [](const fs::path& f) {
                        // A sound SQLite database that belongs to something else: it opens without
                        // error but has no prefs table.
                        RawDb raw(f);
                        raw.Exec("CREATE TABLE scores (name TEXT, points INTEGER);"
                                 "INSERT INTO scores VALUES ('x', 1);");
                    },
                    false},
        BadFileCase{"NewerVersion",
                    [](const fs::path& f) {
                        // The table has the expected columns but the version is 2, where the other
                        // cases use 1, so the version alone has to be enough to set it aside.
                        RawDb raw(f);
                        raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT "
                                 "NULL, value INTEGER NOT NULL); PRAGMA user_version = 2;");
                    },
                    false},
        BadFileCase{"SameVersionOtherShape",
                    [](const fs::path& f) {
                        // The version matches and the columns do not, so the store cannot go by
                        // the version number alone.
                        RawDb raw(f);
                        raw.Exec("CREATE TABLE prefs (key TEXT PRIMARY KEY, value REAL);"
                                 "PRAGMA user_version = 1;");
                    },
                    false},
        BadFileCase{"OtherSchemaWithWriteAheadLog",
                    [](const fs::path& f) {
                        RawDb raw(f);
                        raw.Exec("PRAGMA journal_mode = WAL; CREATE TABLE scores (name TEXT);"
                                 "INSERT INTO scores VALUES ('only in the log');");
                        // Leaves the -wal file in place, where a normal last close would fold it
                        // into the database and delete it. This is the case that makes hadWal
                        // true.
                        raw.KeepWalOnClose();
                    },
                    false},
        BadFileCase{"Directory",
                    [](const fs::path& f) {
                        // Nothing can be opened as a database here; the file inside shows that the
                        // folder was moved whole and not emptied.
                        fs::create_directory(f);
                        WriteBytes(f / "inside.txt", "keep me");
                    },
                    true}),
    [](const ::testing::TestParamInfo<BadFileCase>& param) { return param.param.name; });

TEST_F(PrefStoreTest, RepeatedSetAsideNeverOverwritesAnEarlierOne) {
    const std::vector<std::string> garbage = {RandomBytes(100, 1), RandomBytes(200, 2)};
    for (const std::string& bytes : garbage) {
        // On the second round this overwrites the file that the previous store left in place of
        // the damaged one.
        WriteBytes(DbFile(), bytes);
        PrefStore store(log_);
        store.Open(DbFile());
    }
    const std::vector<fs::path> aside = FilesStartingWith("prefs.db.bad-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // The names of the copies say nothing certain about their order, so they are matched by size:
    // 100 bytes first, then 200, as in garbage.
    std::sort(kept.begin(), kept.end(),
              [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
    EXPECT_EQ(kept, garbage);
}

TEST_F(PrefStoreTest, UnreadableRowsAreKeptInACopyBeforeAnythingIsRewritten) {
    {
        PrefStore store(log_);
        store.Open(DbFile());
        store.SetInt("known.int", 1);
        store.SetFloat("known.float", 0.5f);
        store.Save();
    }
    {
        RawDb raw(DbFile());
        // Two rows the store cannot represent: a type other than int or float, and 2^40, which
        // does not fit a 32-bit int. The statement succeeds, so SQLite itself accepts both.
        raw.Exec("INSERT INTO prefs VALUES ('odd.type', 'string', 5);"
                 "INSERT INTO prefs VALUES ('too.wide', 'int', 1099511627776);");
    }

    {
        PrefStore store(log_);
        store.Open(DbFile());
        EXPECT_EQ(store.GetInt("known.int"), 1);
        EXPECT_EQ(store.GetFloat("known.float"), 0.5f);
        // Unreadable keys count as absent, so a caller gets its default for them, while the
        // readable rows still load.
        EXPECT_FALSE(store.HasKey("odd.type"));
        EXPECT_FALSE(store.HasKey("too.wide"));
        const std::vector<std::string> errors = ErrorLines();
        ASSERT_EQ(errors.size(), 1u) << "one line for the file, naming every row";
        EXPECT_NE(errors[0].find("odd.type"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("too.wide"), std::string::npos) << errors[0];
        // The game writes its default over the key, as a component re-applying a choice does.
        store.SetInt("odd.type", 0);
        // This save replaces one odd row and drops the other, which is why the copy must exist by
        // now.
        store.Save();
    }

    const std::vector<fs::path> aside = FilesStartingWith("prefs.db.bad-");
    ASSERT_FALSE(aside.empty());
    // The first entry is taken as the database copy; sidecar files may be listed after it.
    RawDb kept(aside.front());
    EXPECT_EQ(kept.Value("odd.type"), 5) << "the copy holds the rows as they were";
    EXPECT_EQ(kept.Value("too.wide"), 1099511627776);
    EXPECT_EQ(kept.Value("known.int"), 1);

    // The live file no longer holds them, so the next start has nothing to report or copy.
    PrefStore reopened(log_);
    reopened.Open(DbFile());
    // The default of -1 tells the stored 0 apart from a missing key.
    EXPECT_EQ(reopened.GetInt("odd.type", -1), 0);
    EXPECT_FALSE(reopened.HasKey("too.wide"));
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(FilesStartingWith("prefs.db.bad-").size(), aside.size());
}

TEST_F(PrefStoreTest, FailedFlushKeepsChangesAndRetries) {
    const fs::path folder = dir_ / "sub";
    const fs::path file = folder / "prefs.db";
    PrefStore store(log_);
    store.Open(file);
    store.SetInt("flushed", 1);
    store.Save();
    store.SetInt("pending", 2);

    // The data folder vanishes and a plain file takes its place: the flush cannot land anywhere.
    fs::remove_all(folder);
    WriteBytes(folder, "not a folder");
    store.Save();
    EXPECT_EQ(ErrorLines().size(), 1u);
    EXPECT_TRUE(store.HasPendingChanges());
    store.Save();
    // Unlike a full disk or a read-only file, which are reported once, this failure adds a line at
    // every attempt.
    EXPECT_EQ(ErrorLines().size(), 2u) << "each failed flush reports once";
    EXPECT_EQ(store.GetInt("pending"), 2);

    fs::remove(folder);
    // With the blocking file gone, the save has to create the folder and a new database by itself.
    store.Save();
    EXPECT_EQ(ErrorLines().size(), 2u);
    EXPECT_FALSE(store.HasPendingChanges());

    // The new file holds everything, including the key flushed to the lost file.
    PrefStore reopened(log_);
    reopened.Open(file);
    EXPECT_EQ(reopened.GetInt("flushed"), 1);
    EXPECT_EQ(reopened.GetInt("pending"), 2);
}

TEST_F(PrefStoreTest, OpenWithoutUsableFolderKeepsValuesUntilItCanSave) {
    const fs::path blocker = dir_ / "blocker";
    WriteBytes(blocker, "a file where the folder should be");
    PrefStore store(log_);
    // The parent of this path is a plain file, so no folder can be made there and opening fails.
    store.Open(blocker / "prefs.db");
    EXPECT_EQ(ErrorLines().size(), 1u);
    // The store keeps the path despite the failure, since a later Save needs it to try again.
    EXPECT_EQ(store.File(), blocker / "prefs.db");
    store.SetFloat("volume", 0.75f);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);

    fs::remove(blocker);
    store.Save();
    // Counted before the next store opens, because a second store on a file in use would log a
    // line of its own.
    EXPECT_EQ(ErrorLines().size(), 1u);
    PrefStore reopened(log_);
    reopened.Open(blocker / "prefs.db");
    EXPECT_EQ(reopened.GetFloat("volume"), 0.75f);
}

TEST_F(PrefStoreTest, ReadOnlyFileIsReadAndSavingWaitsUntilItCanBeWritten) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores file permission bits, so a read-only file stays writable";
    }
    {
        PrefStore store(log_);
        store.Open(DbFile());
        store.SetInt("a", 1);
        store.Save();
    }
    // Replaces the whole mode, so the owner is left with read permission and nothing else.
    fs::permissions(DbFile(), fs::perms::owner_read);
    const std::string before = ReadBytes(DbFile());

    PrefStore store(log_);
    store.Open(DbFile());
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.saveProblem(), PrefStore::SaveProblem::ReadOnly);
    EXPECT_EQ(ErrorLines().size(), 1u);
    store.SetInt("a", 2);
    // Saves twice to show that the second failure adds no line, with the change still pending.
    store.Save();
    store.Save();
    EXPECT_EQ(ErrorLines().size(), 1u) << "a lasting condition is reported once";
    EXPECT_TRUE(store.HasPendingChanges());
    // Neither opening nor the failed saves may touch the bytes, and a file that is merely
    // read-only must not be set aside as damaged.
    EXPECT_EQ(ReadBytes(DbFile()), before);
    EXPECT_TRUE(FilesStartingWith("prefs.db.bad-").empty());

    // SQLite gave the sidecar files it created the main file's mode: fix them all, as a user would.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    }
    // The store that was refused earlier goes on without being reopened and has to find out by
    // itself that writing now works.
    store.Save();
    EXPECT_FALSE(store.HasPendingChanges());
    EXPECT_EQ(store.saveProblem(), PrefStore::SaveProblem::None);
    RawDb raw(DbFile());
    EXPECT_EQ(raw.Value("a"), 2);
}

} // namespace
} // namespace engine::test
