#include "platform/save/SqliteSaveStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

constexpr const char* kSelectAll = "SELECT key, value FROM kv";
// A support tool holding the write lock for a moment should delay a write, not fail it.
constexpr int kBusyTimeoutMs = 1000;
// Indexed by MemorySaveStore::Value::index().
constexpr const char* kTypeNames[] = {"int", "float", "text"};

// Failures that come from the file's content, where moving it aside helps. Anything else (busy,
// read-only, disk full, I/O) says nothing about the file, which may hold good progress.
bool IsUnusableFile(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:       // e.g. the table cannot be created, or has other columns
    case SQLITE_MISMATCH:    // a kv table whose columns cannot hold the game's keys
    case SQLITE_CONSTRAINT:  // or whose constraints refuse them
      return true;
    default:
      return false;
  }
}

std::string_view ColumnText(sqlite3_stmt* row, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  if (text == nullptr) return {};
  return {text, static_cast<size_t>(sqlite3_column_bytes(row, column))};
}

std::string LocalTimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm"};

bool AnyTaken(const std::filesystem::path& target) {
  std::error_code ignored;
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ignored))) return true;
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path companion = target.string() + suffix;
    if (std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) return true;
  }
  return false;
}

// Renames the file and its companions to the first free "<name>.corrupt-<local time>[-n]"
// (free for all three names), so no earlier copy is ever overwritten.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::error_code& error) {
  const std::string base = file.string() + ".corrupt-" + LocalTimeStamp();
  std::filesystem::path target = base;
  for (int n = 1; AnyTaken(target); ++n) target = base + "-" + std::to_string(n);
  std::filesystem::rename(file, target, error);
  if (error) return {};
  for (const char* suffix : kCompanionSuffixes) {
    std::filesystem::path companion = file.string() + suffix;
    std::error_code ignored;
    if (!std::filesystem::exists(std::filesystem::symlink_status(companion, ignored))) continue;
    std::filesystem::rename(companion, target.string() + suffix, error);
    if (error) return {};
  }
  return target;
}

// False only for a file whose first bytes are not SQLite's header. An empty or missing file is
// a valid empty database, and one that cannot be read is left for SQLite to report.
bool MayBeDatabase(const std::filesystem::path& file) {
  static constexpr std::string_view kHeader("SQLite format 3\0", 16);
  std::ifstream in(file, std::ios::binary);
  if (!in) return true;
  char start[16] = {};
  in.read(start, sizeof start);
  const auto got = static_cast<size_t>(in.gcount());
  return got == 0 || std::string_view(start, got) == kHeader;
}

// The first problem quick_check finds, on one line, or "ok".
int QuickCheck(sqlite3* db, std::string& verdict) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  if (rc == SQLITE_ROW) {
    verdict = ColumnText(raw, 0);
    std::replace(verdict.begin(), verdict.end(), '\n', ' ');
    rc = SQLITE_OK;
  }
  sqlite3_finalize(raw);
  return rc;
}

int HasKvTable(sqlite3* db, bool& hasTable) {
  sqlite3_stmt* raw = nullptr;
  int rc =
      sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE name = 'kv'", -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(raw);
  hasTable = rc == SQLITE_ROW;
  sqlite3_finalize(raw);
  return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A row's value by what SQLite holds; the type column says the same for every row the game
// wrote, and a row written by some other tool is read by its value. Nothing when no type of
// the store can hold it, with `shown` saying what it is.
std::optional<MemorySaveStore::Value> DecodeValue(sqlite3_stmt* row, int column,
                                                  std::string& shown) {
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 value = sqlite3_column_int64(row, column);
      if (value >= std::numeric_limits<int32_t>::min() &&
          value <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(value);
      shown = "the integer " + std::to_string(value);
      return std::nullopt;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(row, column);
      if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) return static_cast<float>(value);
      shown = "the real " + std::string(ColumnText(row, column));
      return std::nullopt;
    }
    case SQLITE_TEXT:
      return std::string(ColumnText(row, column));
    case SQLITE_BLOB:
      shown = "a blob of " + std::to_string(sqlite3_column_bytes(row, column)) + " bytes";
      return std::nullopt;
    default:
      shown = "NULL";
      return std::nullopt;
  }
}

// Binds one row of kUpsert; the key and text must outlive the step.
void BindRow(sqlite3_stmt* upsert, const std::string& key, const MemorySaveStore::Value& value) {
  sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(upsert, 2, kTypeNames[value.index()], -1, SQLITE_STATIC);
  if (const auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int(upsert, 3, *i);
  } else if (const auto* f = std::get_if<float>(&value)) {
    sqlite3_bind_double(upsert, 3, static_cast<double>(*f));
  } else {
    const std::string& text = std::get<std::string>(value);
    sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  }
}

// Runs the upsert with `key` and `value` bound; its result code.
int StepRow(sqlite3_stmt* upsert, const std::string& key, const MemorySaveStore::Value& value) {
  BindRow(upsert, key, value);
  const int rc = sqlite3_step(upsert);
  sqlite3_reset(upsert);
  sqlite3_clear_bindings(upsert);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct ProbeRow {
  std::string key;
  MemorySaveStore::Value value;
  std::string readBack;  // quote(key)|type|quote(value) of a table that holds it as written
};

// Keys and a text that look like numbers, and one value of each type.
const std::vector<ProbeRow>& ProbeRows() {
  static const std::vector<ProbeRow> rows = {{"kv probe", int32_t{-7}, "'kv probe'|int|-7"},
                                             {"0.5", 0.5f, "'0.5'|float|0.5"},
                                             {"007", std::string("5000"), "'007'|text|'5000'"}};
  return rows;
}

// Whether the probe rows read back as written (`same`), or the error of the query.
int ReadBackProbe(sqlite3* db, bool& same) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT quote(key) || '|' || type || '|' || quote(value) FROM kv "
                              "WHERE key IN (?1, ?2, ?3)",
                              -1, &raw, nullptr);
  if (rc != SQLITE_OK) return rc;
  std::multiset<std::string> expected;
  for (size_t i = 0; i < ProbeRows().size(); ++i) {
    const ProbeRow& row = ProbeRows()[i];
    sqlite3_bind_text(raw, static_cast<int>(i) + 1, row.key.data(),
                      static_cast<int>(row.key.size()), SQLITE_STATIC);
    expected.insert(row.readBack);
  }
  std::multiset<std::string> found;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) found.emplace(ColumnText(raw, 0));
  sqlite3_finalize(raw);
  same = found == expected;
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What an existing kv table makes of the game's writes: the probe rows written and read back
// in a transaction that is rolled back. SQLITE_MISMATCH or SQLITE_CONSTRAINT (with `problem`)
// when the table does not hold them as written; another error when nothing can be written
// now (a read-only or full file).
int ProbeTable(sqlite3* db, sqlite3_stmt* upsert, std::string& problem) {
  int rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const ProbeRow& row : ProbeRows()) {
    if (rc != SQLITE_OK) break;
    rc = StepRow(upsert, row.key, row.value);
  }
  bool same = true;
  if (rc == SQLITE_OK) rc = ReadBackProbe(db, same);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db);
  } else if (!same) {
    rc = SQLITE_MISMATCH;
    problem = "what is written reads back changed";
  }
  // A failed write may have ended the transaction already.
  if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  return rc;
}

}  // namespace

void SqliteSaveStore::CloseDatabase::operator()(sqlite3* db) const {
  sqlite3_close(db);
}
void SqliteSaveStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SqliteSaveStore::SqliteSaveStore(std::filesystem::path file, Database db, Statement upsert)
    : file_(std::move(file)), db_(std::move(db)), upsert_(std::move(upsert)) {}

SqliteSaveStore::~SqliteSaveStore() = default;

std::unique_ptr<SqliteSaveStore> SqliteSaveStore::Open(const std::filesystem::path& file) {
  OpenError error;
  if (auto store = TryOpen(file, error)) return store;
  if (IsUnusableFile(error.code)) {
    std::error_code moveError;
    const std::filesystem::path moved = MoveAside(file, moveError);
    if (moveError) {
      log::Error("Save file " + file.string() + " is unreadable (" + error.message +
                 ") and could not be moved aside (" + moveError.message() +
                 "); progress is kept in memory for this run only");
      return InMemory(file);
    }
    log::Error("Save file " + file.string() + " is unreadable (" + error.message +
               "); moved it to " + moved.string() + " and started with empty progress");
    if (auto store = TryOpen(file, error)) return store;
  }
  log::Error("Save file " + file.string() + " could not be opened (" + error.message +
             "); progress is kept in memory for this run only");
  return InMemory(file);
}

std::unique_ptr<SqliteSaveStore> SqliteSaveStore::InMemory(const std::filesystem::path& file) {
  return std::unique_ptr<SqliteSaveStore>(new SqliteSaveStore(file, nullptr, nullptr));
}

std::unique_ptr<SqliteSaveStore> SqliteSaveStore::TryOpen(const std::filesystem::path& file,
                                                          OpenError& error) {
  // SQLite would attach a -wal and -shm lying next to a non-database on its way to finding out,
  // and could change or delete them; such a file is never handed to it.
  if (!MayBeDatabase(file)) {
    error = {SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB)};
    return nullptr;
  }
  sqlite3* rawDb = nullptr;
  // Even a failed open hands back a handle that must be closed.
  const int opened =
      sqlite3_open_v2(file.c_str(), &rawDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database db(rawDb);
  auto fail = [&](int code) {
    error = {code, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)};
    return nullptr;
  };
  if (opened != SQLITE_OK) return fail(opened);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // Until the file proves good, closing must leave it and its -wal as they were found.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  // Checks that only read come first. A valid header over garbage pages passes simple queries;
  // quick_check walks every page.
  std::string verdict;
  if (int rc = QuickCheck(db.get(), verdict); rc != SQLITE_OK) return fail(rc);
  if (verdict != "ok") {
    error = {SQLITE_CORRUPT, "integrity check: " + verdict};
    return nullptr;
  }
  Statement upsert;
  std::string readOnly;  // why nothing can be written, for a write-protected file
  if (!PrepareTable(db.get(), upsert, readOnly, error)) return nullptr;

  std::unique_ptr<SqliteSaveStore> store(
      new SqliteSaveStore(file, std::move(db), std::move(upsert)));
  if (!store->LoadRows(error)) return nullptr;
  sqlite3_db_config(store->db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  if (!readOnly.empty()) {
    log::Error("Save file " + file.string() + " cannot be written (" + readOnly +
               "); its progress is read, and what this run changes will not be saved");
  }
  return store;
}

bool SqliteSaveStore::PrepareTable(sqlite3* db, Statement& upsert, std::string& readOnly,
                                   OpenError& error) {
  auto fail = [&](int code) {
    error = {code, sqlite3_errmsg(db)};
    return false;
  };
  auto prepareUpsert = [&] {
    sqlite3_stmt* rawUpsert = nullptr;
    const int rc =
        sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &rawUpsert, nullptr);
    upsert.reset(rawUpsert);
    return rc;
  };
  bool hasTable = false;
  if (int rc = HasKvTable(db, hasTable); rc != SQLITE_OK) return fail(rc);
  // A kv table of another shape (other columns, no unique key) fails here, before any write;
  // one whose columns or constraints do not hold the game's keys fails its probe.
  if (hasTable) {
    if (int rc = prepareUpsert(); rc != SQLITE_OK) return fail(rc);
    std::string problem;
    const int rc = ProbeTable(db, upsert.get(), problem);
    if (IsUnusableFile(rc)) {
      error = {rc, "table kv cannot hold the game's keys: " + problem};
      return false;
    }
    if ((rc & 0xff) == SQLITE_READONLY) readOnly = problem;
  }
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL"}) {
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // A write-protected file keeps the journal it has.
    if (rc != SQLITE_OK && readOnly.empty()) return fail(rc);
  }
  if (!hasTable) {
    if (int rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr); rc != SQLITE_OK)
      return fail(rc);
    if (int rc = prepareUpsert(); rc != SQLITE_OK) return fail(rc);
  }
  if (!readOnly.empty()) upsert.reset();
  return true;
}

bool SqliteSaveStore::LoadRows(OpenError& error) {
  sqlite3_stmt* rawSelect = nullptr;
  int rc = sqlite3_prepare_v2(db_.get(), kSelectAll, -1, &rawSelect, nullptr);
  Statement select(rawSelect);
  if (rc != SQLITE_OK) {
    error = {rc, sqlite3_errmsg(db_.get())};
    return false;
  }
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key(ColumnText(select.get(), 0));
    std::string shown;
    if (auto value = DecodeValue(select.get(), 1, shown)) {
      Restore(std::move(key), std::move(*value));
    } else {
      // Kept as present, so nothing takes it for an absent key and fills in a starting value.
      RestoreUnfit(std::move(key), std::move(shown));
    }
  }
  if (rc == SQLITE_DONE) return true;
  error = {rc, sqlite3_errmsg(db_.get())};
  return false;
}

void SqliteSaveStore::Persist(const std::string& key, const Value& value) {
  if (!upsert_) {
    ++unsavedWrites_;
    return;
  }
  if (StepRow(upsert_.get(), key, value) != SQLITE_OK) {
    ++unsavedWrites_;
    log::Error("Could not save key \"" + key + "\" to " + file_.string() + " (" +
               sqlite3_errmsg(db_.get()) + "); the value is kept for this run only");
  }
}

}  // namespace platform
