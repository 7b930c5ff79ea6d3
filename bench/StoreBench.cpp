// The preference store's flush against the cheapest way SQLite can write the same rows: one
// transaction of prepared upserts on the same schema and pragmas (WAL, synchronous=NORMAL). The
// difference is the store's own bookkeeping, which should stay small next to SQLite's work.

#include "engine/log/Log.h"
#include "engine/store/PrefStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kKeys = 1000;

/// A fresh folder on disk (under TMPDIR or /tmp), removed again at the end of the benchmark.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "serpentine-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

std::vector<std::string> MakeKeys() {
    std::vector<std::string> keys;
    keys.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "progress.track%03d.best", i);
        keys.emplace_back(text.data());
    }
    return keys;
}

// Every iteration rewrites all keys with new values, as a flush after a busy scene would.
void StoreFlush1000ChangedKeys(benchmark::State& state) {
    TempDir dir;
    engine::Log log;
    log.SetEcho(false);
    engine::PrefStore store(log);
    store.Open(dir.Path() / "prefs.db");
    const std::vector<std::string> keys = MakeKeys();
    for (const std::string& key : keys) {
        store.SetInt(key, 0);
    }
    store.Save();

    int32_t round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        round = round < 1'000'000 ? round + 1 : 1;
        for (int i = 0; i < kKeys; ++i) {
            store.SetInt(keys[static_cast<std::size_t>(i)], round + i);
        }
        state.ResumeTiming();
        store.Save();
    }
    if (store.HasPendingChanges() || !log.Entries().empty()) {
        state.SkipWithError("the flush failed");
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(StoreFlush1000ChangedKeys)->Unit(benchmark::kMicrosecond);

bool Step(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

void BareSqliteTransaction1000Rows(benchmark::State& state) {
    TempDir dir;
    const fs::path file = dir.Path() / "prefs.db";
    {
        // Let the store lay out the file, so both benchmarks write the very same schema.
        engine::Log log;
        log.SetEcho(false);
        engine::PrefStore store(log);
        store.Open(file);
    }

    sqlite3* db = nullptr;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
                       " ON CONFLICT (key) DO UPDATE SET type = excluded.type,"
                       " value = excluded.value",
                       -1, &upsert, nullptr);
    sqlite3_prepare_v2(db, "BEGIN IMMEDIATE", -1, &begin, nullptr);
    sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr);

    const std::vector<std::string> keys = MakeKeys();
    bool ok = true;
    const auto writeAll = [&](int32_t round) {
        ok = ok && Step(begin);
        for (int i = 0; i < kKeys && ok; ++i) {
            const std::string& key = keys[static_cast<std::size_t>(i)];
            sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            sqlite3_bind_text(upsert, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 3, round + i);
            ok = Step(upsert);
        }
        ok = ok && Step(commit);
    };
    writeAll(0);

    int32_t round = 0;
    for (auto _ : state) {
        round = round < 1'000'000 ? round + 1 : 1;
        writeAll(round);
    }
    if (!ok) {
        state.SkipWithError(sqlite3_errmsg(db));
    }
    state.SetItemsProcessed(state.iterations() * kKeys);

    sqlite3_finalize(upsert);
    sqlite3_finalize(begin);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BareSqliteTransaction1000Rows)->Unit(benchmark::kMicrosecond);

} // namespace
