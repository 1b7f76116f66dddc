// The save store's write against the same upsert on raw SQLite (its floor: one fsync'd WAL
// commit), and its memory read against its write.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/BenchRatios.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"

namespace {

// The names are matched as text, so renaming a benchmark function below means changing its string
// here too.
TC_RATIO_GOAL({"BM_SaveStoreSetInt", "BM_RawSqliteUpsert", 1.2, false});
TC_RATIO_GOAL({"BM_SaveStoreGetInt", "BM_SaveStoreSetInt", 100, true});

// A fresh directory per benchmark, on the same disk for the store and the raw baseline.
class ScratchDir {
 public:
  // The process id keeps two runs going at once out of each other's directory.
  explicit ScratchDir(const std::string& name)
      : path_(std::filesystem::temp_directory_path() /
              ("tc-bench-" + name + "-" + std::to_string(::getpid()))) {
    // Leftovers of an earlier process with the same id would otherwise hand the benchmark a
    // database that already has rows.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    // The error_code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the directory while the other object still used it.
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  std::filesystem::path File() const { return path_ / platform::kSaveFileName; }

 private:
  std::filesystem::path path_;
};

void BM_SaveStoreSetInt(benchmark::State& state) {
  // Declared before the store, so it is destroyed after it and the directory goes last.
  ScratchDir dir("set");
  auto store = platform::SqliteSaveStore::Open(dir.File());
  // Without its file open, the loop would not be timing a disk write.
  if (!store->IsPersistent()) {
    state.SkipWithError("save file did not open");
    return;
  }
  const std::string key = "Cash";
  int32_t value = 0;
  for (auto _ : state) store->SetInt(key, value++);
}
BENCHMARK(BM_SaveStoreSetInt);

void BM_RawSqliteUpsert(benchmark::State& state) {
  ScratchDir dir("raw");
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  // The first failure skips the rest of the chain. FULL matters in WAL mode: it syncs the log at
  // each commit, which NORMAL does not.
  if (sqlite3_open(dir.File().c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, platform::SqliteSaveStore::kCreateTable, nullptr, nullptr, nullptr) !=
          SQLITE_OK ||
      sqlite3_prepare_v2(db, platform::SqliteSaveStore::kUpsert, -1, &upsert, nullptr) !=
          SQLITE_OK) {
    // The message belongs to the connection, so it is read before the close; a failed open can
    // still leave a handle to close.
    state.SkipWithError(sqlite3_errmsg(db));
    sqlite3_close(db);
    return;
  }
  const std::string key = "Cash";
  int32_t value = 0;
  for (auto _ : state) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so key must stay unchanged
    // and alive through the step.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert, 3, value++);
    // With no explicit transaction open, each step commits by itself. The code is kept because the
    // reset must come before the next pass can bind again.
    const int rc = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (rc != SQLITE_DONE) {
      state.SkipWithError(sqlite3_errstr(rc));
      break;
    }
  }
  // sqlite3_close refuses to close a connection that still has an unfinalized statement.
  sqlite3_finalize(upsert);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqliteUpsert);

void BM_SaveStoreGetInt(benchmark::State& state) {
  ScratchDir dir("get");
  auto store = platform::SqliteSaveStore::Open(dir.File());
  const std::string key = "Cash";
  // One write outside the timing gives the reads a value to find.
  store->SetInt(key, 500);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt(key));
}
BENCHMARK(BM_SaveStoreGetInt);

}  // namespace
