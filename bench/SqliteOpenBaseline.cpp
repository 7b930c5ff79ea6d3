// The yardstick for the game's start-up, timed as a whole process next to
// `serpentine --headless --frames 1`: a C++ program that does no more than open an SQLite
// database (creating it if need be) and read its schema, linked the way the game links SQLite.
//
//     sqlite_open_baseline FILE

#include <sqlite3.h>

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: sqlite_open_baseline FILE\n";
        return 2;
    }
    sqlite3* db = nullptr;
    int status = sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (status == SQLITE_OK) {
        // Opening alone reads nothing; the first statement reads the file's header and schema.
        status = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
    }
    if (status != SQLITE_OK) {
        std::cerr << "sqlite_open_baseline: " << sqlite3_errmsg(db) << '\n';
    }
    sqlite3_close(db);
    return status == SQLITE_OK ? 0 : 1;
}
