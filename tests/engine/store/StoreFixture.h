/*
 * Gives store tests a temp folder of their own, a log with its echo switched off, and helpers to
 * read, overwrite or query the database file directly. SetUp makes the folder, a test works on
 * DbFile() inside it, and TearDown deletes the folder with its contents. RawDb opens the file
 * through SQLite itself, so a test can check or change rows without going through the code under
 * test.
 */
#pragma once

#include "engine/log/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace engine::test {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The same count and seed give the same bytes on each run, because the C++ standard fixes the
// output of mt19937; the low 8 bits of each draw become one byte.
inline std::string RandomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xffu);
    }
    return bytes;
}

/// A second, independent connection to a database file, to look at or tamper with it directly.
class RawDb {
public:
    explicit RawDb(const fs::path& file) {
        // A fatal ASSERT cannot be used in a constructor, so a failed open is recorded and the
        // test carries on.
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db_), SQLITE_OK);
    }
    // A copy would close the same handle a second time in its destructor.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;
    ~RawDb() { sqlite3_close(db_); }

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        // sqlite3_free ignores null, so success needs no separate branch.
        sqlite3_free(error);
    }

    // Returns -12345 when the step yields no row, so a test that stores that very number cannot
    // tell it from a missing key.
    int64_t Value(const std::string& key) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(
            sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        const int64_t value =
            sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -12345;
        sqlite3_finalize(stmt);
        return value;
    }

    /// Leaves the write-ahead log next to the file on close instead of folding it in.
    void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class PrefStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        log_.SetEcho(false);
        std::string pattern = (fs::temp_directory_path() / "serpentine-store-XXXXXX").string();
        // mkdtemp writes the final name over the six X characters, so the string must be mutable,
        // and it holds the real folder path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        // With an error code, remove_all reports a failed delete there instead of throwing out of
        // the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path DbFile() const { return dir_ / "prefs.db"; }

    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> lines;
        for (const LogEntry& entry : log_.Entries()) {
            if (entry.level == LogLevel::Error) {
                lines.push_back(entry.text);
            }
        }
        return lines;
    }

    /// Files in the temp folder whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            // Searching backwards from position 0 can match only at the start of the name, which
            // makes this a prefix test.
            if (entry.path().filename().string().rfind(prefix, 0) == 0) {
                found.push_back(entry.path());
            }
        }
        // Directory iteration has no specified order; sorting lets tests compare the result or
        // index into it.
        std::sort(found.begin(), found.end());
        return found;
    }

    Log log_;
    fs::path dir_;
};

} // namespace engine::test
