#pragma once
// The save file: a MemorySaveStore whose every write also goes, before the call returns, to one
// SQLite table that a player or a support tool can read with the sqlite3 command:
//   kv(key TEXT PRIMARY KEY, type TEXT ('int', 'float' or 'text'), value) WITHOUT ROWID
// WAL with synchronous=FULL, so a returned write survives a killed process and a power loss.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/save/MemorySaveStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteSaveStore : public MemorySaveStore {
 public:
  // The schema, and the one statement every write runs (the benchmark's raw baseline runs it too).
  static constexpr const char* kCreateTable =
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
      "('int','float','text')), value) WITHOUT ROWID";
  static constexpr const char* kUpsert =
      "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
      "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

  // Opens or creates the save file and loads every row; never returns null. A file that is not
  // a usable save is renamed to "<name>.corrupt-YYYYMMDD-HHMMSS" (with its -wal and -shm) and an
  // empty save takes its place. A file that can be read but not written (write-protected) gives
  // its progress and takes no writes. When no file can be used at all, the store keeps this
  // run's values in memory only. Each of these outcomes gets an error line.
  static std::unique_ptr<SqliteSaveStore> Open(const std::filesystem::path& file);

  ~SqliteSaveStore() override;
  SqliteSaveStore(const SqliteSaveStore&) = delete;
  SqliteSaveStore& operator=(const SqliteSaveStore&) = delete;

  // False when this run's values stay in memory: no save file could be used, or it can only be
  // read (it was opened with its progress, which the run then changes in memory only).
  bool IsPersistent() const override { return upsert_ != nullptr; }
  // Writes of this run that did not reach the save file: failed ones (each logged) and every
  // write while the store is not persistent. Zero means all progress is saved.
  int64_t unsavedWrites() const { return unsavedWrites_; }

 private:
  struct CloseDatabase {
    void operator()(sqlite3* db) const;
  };
  struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Database = std::unique_ptr<sqlite3, CloseDatabase>;
  using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

  // Why a file could not be used: the SQLite result code and its message.
  struct OpenError {
    int code = 0;
    std::string message;
  };

  SqliteSaveStore(std::filesystem::path file, Database db, Statement upsert);
  static std::unique_ptr<SqliteSaveStore> TryOpen(const std::filesystem::path& file,
                                                  OpenError& error);
  static std::unique_ptr<SqliteSaveStore> InMemory(const std::filesystem::path& file);
  // Finds or creates the kv table and prepares `upsert` on it. A write-protected file gets no
  // upsert and `readOnly` says why; false, with `error`, when the file is no usable save.
  static bool PrepareTable(sqlite3* db, Statement& upsert, std::string& readOnly, OpenError& error);
  bool LoadRows(OpenError& error);
  void Persist(const std::string& key, const Value& value) override;

  std::filesystem::path file_;
  Database db_;
  Statement upsert_;  // declared after db_ so it is finalized before the database closes
  std::atomic<int64_t> unsavedWrites_{0};
};

}  // namespace platform
