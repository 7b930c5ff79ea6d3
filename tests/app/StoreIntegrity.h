#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace app::test {

/// What SQLite's own check says of the store file `file`: "ok" for a sound database, else its
/// findings (or why the file could not be checked). Opened for writing, so that a journal a
/// killed writer left is rolled back first, as the next game would.
inline std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string verdict;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            while (sqlite3_step(check) == SQLITE_ROW) {
                const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
                verdict += (verdict.empty() ? "" : "; ") + std::string(line);
            }
        }
        sqlite3_finalize(check);
    }
    if (verdict.empty()) {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return verdict;
}

} // namespace app::test
