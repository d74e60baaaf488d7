// The cost of a frame that wrote one key, through the store and through bare SQLite with the
// same durability settings: the store's bookkeeping should add little to the fsync it pays for.
// And `save import` by key count: its time should grow with the keys, not with their square.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/save_command.h"
#include "engine/store.h"
#include "engine/temp_folder.h"

namespace {

// Each benchmark works in its own temporary folder, declared first so that it outlives whatever is
// opened in it. The two commit benchmarks write the same key once per iteration with a rising
// number, so no write repeats the stored value and their times can be set side by side. The import
// benchmark instead prepares one JSON file and runs the save command on it repeatedly.
void BM_StoreWriteAndCommit(benchmark::State& state) {
    sf::TempFolder dir("steelfall-bench");
    auto store = sf::Store::open(dir.path() / sf::kStoreFileName);
    int32_t i = 0;
    for (auto _ : state) {
        store->setInt("totalGolds", ++i);
        store->commit();
    }
}
BENCHMARK(BM_StoreWriteAndCommit)->Unit(benchmark::kMicrosecond);

void BM_SaveImport(benchmark::State& state) {
    sf::TempFolder dir("steelfall-bench");
    const auto count = static_cast<int>(state.range(0));
    std::string keys;
    for (int i = 0; i < count; ++i)
        keys += (i ? ",\"k" : "\"k") + std::to_string(i) + R"(":{"type":"int","value":)" + std::to_string(i) + "}";
    const std::filesystem::path file = dir.path() / "big.json";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the first import reads it.
    std::ofstream(file) << R"({"format":"steelfall-save","version":1,"keys":{)" << keys << "}}";
    for (auto _ : state) {
        std::ostringstream out, err;
        // All iterations import into the same folder, so only the first finds it without an
        // earlier import.
        if (sf::runSaveCommand({"import", file.string()}, dir.path(), out, err) != 0) state.SkipWithError("import failed");
    }
    state.SetComplexityN(count);
}
// From 10,000 to 40,000 keys, linear growth takes 4 times as long and quadratic growth 16 times;
// Complexity() fits the curve from the N set above.
BENCHMARK(BM_SaveImport)->Arg(10000)->Arg(40000)->Complexity()->Unit(benchmark::kMillisecond);

// Stepping a statement reports DONE or ROW on success rather than OK, so all three pass. The
// message is the connection's latest error, so check must run before another call on db.
void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db));
}

void BM_BareSqliteUpsertCommit(benchmark::State& state) {
    sf::TempFolder dir("steelfall-bench");
    sqlite3* db = nullptr;
    check(sqlite3_open((dir.path() / "bare.db").c_str(), &db), db);
    check(sqlite3_exec(db,
                       "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;"
                       "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                       nullptr, nullptr, nullptr),
          db);
    // Prepared once, outside the timed loop, and after the table exists, since the upsert is
    // compiled against the schema.
    sqlite3_stmt *begin, *upsert, *commit;
    check(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), db);
    check(sqlite3_prepare_v2(db,
                             "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                             -1, &upsert, nullptr),
          db);
    check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), db);
    int32_t i = 0;
    for (auto _ : state) {
        check(sqlite3_step(begin), db);
        sqlite3_reset(begin);
        // A statement must be reset before it is bound again, hence the reset after each step.
        // SQLITE_STATIC spares a copy, as the literal outlives the statement.
        sqlite3_bind_text(upsert, 1, "totalGolds", -1, SQLITE_STATIC);
        sqlite3_bind_int(upsert, 2, 0);
        sqlite3_bind_int(upsert, 3, ++i);
        // The first iteration inserts the row; later ones hit the conflict and update it, so the
        // table stays at one row.
        check(sqlite3_step(upsert), db);
        sqlite3_reset(upsert);
        check(sqlite3_step(commit), db);
        sqlite3_reset(commit);
    }
    // Statements go before the connection, because sqlite3_close refuses to close while any is
    // left.
    sqlite3_finalize(begin);
    sqlite3_finalize(upsert);
    sqlite3_finalize(commit);
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteUpsertCommit)->Unit(benchmark::kMicrosecond);

}  // namespace
