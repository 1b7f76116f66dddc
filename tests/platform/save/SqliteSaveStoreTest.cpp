// The save file as a player's sqlite3 command sees it, rows the game did not write, and writes
// that fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/platform/save/FileBytes.h"
#include "tests/platform/save/RawSqlite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqliteSaveStore;
using testing_support::RawSqlite;

// Works on one save file from two sides, through the store and through a separate SQLite
// connection, so that stored rows and the handling of foreign rows can both be checked. Where a
// value has to come from the file and not from memory, the store is closed and opened again. Error
// lines are compared word for word, so a reworded message in the store breaks these tests. The
// directory is declared before the path because members initialise in that order and the path is
// built from it.
class SqliteSaveStoreTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
  const std::filesystem::path file_ = dir_ / platform::kSaveFileName;
};

TEST_F(SqliteSaveStoreTest, FileHoldsOneTypedRowPerKeyReadableWhileTheGameRuns) {
  auto store = SqliteSaveStore::Open(file_);
  store->SetInt("Cash", 500);
  store->SetFloat("BgSoundVolume", 0.5f);
  store->SetString("playerName", "玩家");
  // The same key is written with two types. The second write must replace the whole row, type
  // column included, and causes the first of the two error lines expected below.
  store->SetInt("k", 1);
  store->SetString("k", "one");

  RawSqlite raw(file_);
  // WITHOUT ROWID keeps the primary key in the table itself, so sqlite_master lists no index
  // beside it. The value column declares no type and so has no affinity: SQLite keeps each value
  // as it was given, which typeof(value) shows below.
  EXPECT_THAT(raw.Rows("SELECT sql FROM sqlite_master"),
              ::testing::ElementsAre(
                  "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                  "('int','float','text')), value) WITHOUT ROWID"));
  EXPECT_THAT(raw.Rows("PRAGMA journal_mode"), ::testing::ElementsAre("wal"));
  EXPECT_THAT(raw.Rows("SELECT key, type, value, typeof(value) FROM kv ORDER BY key"),
              ::testing::ElementsAre("BgSoundVolume|float|0.5|real", "Cash|int|500|integer",
                                     "k|text|one|text", "playerName|text|玩家|text"));

  // Closing first makes the new store read the row from the file. The text "one" is no int, so
  // GetInt gives 0 and logs, while GetString stays silent.
  store.reset();
  store = SqliteSaveStore::Open(file_);
  EXPECT_EQ(store->GetString("k"), "one");
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre(
                  "Save key \"k\" held the int 1, which does not read as text; replaced by the "
                  "text \"one\"",
                  "Save key \"k\" holds the text \"one\", which does not read as an int; it "
                  "reads as the default until written again"));
}

// Rows another tool wrote: each is read by the value it holds, whatever its type column says,
// and reads as another type when it converts exactly. A value that no type of the store holds
// is still present, so nothing takes it for an absent key; every read of it gets the default
// and one error line, and the row stays in the file until the key is written.
TEST_F(SqliteSaveStoreTest, RowsOfOtherToolsAreReadByTheirValueAndLeftInTheFile) {
  // A foreign row and what each getter must return for it. The text '12' reads as 12 and 12.0, but
  // the number 42 does not read as text, hence its empty asString. 2147483648 gives 0 even as a
  // float, which could hold it: an integer outside int32 counts as fitting no type.
  struct Row {
    const char* key;
    const char* type;
    const char* valueSql;
    int32_t asInt;
    float asFloat;
    const char* asString;
    const char* unfit;  // how the error line shows a value that no type holds, or nullptr
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const std::vector<Row> rows = {
      {"TextInInt", "int", "'12'", 12, 12.0f, "12", nullptr},
      {"RealInInt", "int", "5.5", 0, 5.5f, "", nullptr},
      {"TextInFloat", "float", "'0.5'", 0, 0.5f, "0.5", nullptr},
      {"IntInFloat", "float", "2", 2, 2.0f, "", nullptr},
      {"IntInText", "text", "42", 42, 42.0f, "", nullptr},
      {"LowestInt", "int", "-2147483648", kMin, -2147483648.0f, "", nullptr},
      {"Name", "text", "'玩家'", 0, 0.0f, "玩家", nullptr},
      {"AboveInt32", "int", "2147483648", 0, 0.0f, "", "the integer 2147483648"},
      {"BelowInt32", "int", "-2147483649", 0, 0.0f, "", "the integer -2147483649"},
      {"HugeFloat", "float", "1e300", 0, 0.0f, "", "the real 1.0e+300"},
      {"NullInInt", "int", "NULL", 0, 0.0f, "", "NULL"},
      {"BlobInFloat", "float", "x'0000803f'", 0, 0.0f, "", "a blob of 4 bytes"},
      {"BlobInText", "text", "x'e78eb0'", 0, 0.0f, "", "a blob of 3 bytes"},
  };
  // Opening once creates the kv table that the inserts need.
  SqliteSaveStore::Open(file_).reset();
  {
    RawSqlite raw(file_);
    for (const Row& row : rows) {
      raw.Exec(std::string("INSERT INTO kv VALUES('") + row.key + "', '" + row.type + "', " +
               row.valueSql + ")");
    }
  }
  // quote() renders each value as an SQL literal, so the text '12' and the integer 12 stay
  // distinct in the comparison after the reads.
  const std::vector<std::string> fileBefore =
      RawSqlite(file_).Rows("SELECT key, type, quote(value) FROM kv ORDER BY key");

  auto store = SqliteSaveStore::Open(file_);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    log_->Clear();
    EXPECT_TRUE(store->HasKey(row.key));
    EXPECT_EQ(store->GetInt(row.key), row.asInt);
    EXPECT_EQ(store->GetFloat(row.key), row.asFloat);
    EXPECT_EQ(store->GetString(row.key), row.asString);
    // GetInt is the first read above, so the line names int; the later float, text and TryGetInt
    // reads must add none. TryGetInt also tells an unreadable value from a real 0.
    if (row.unfit != nullptr) {
      EXPECT_EQ(store->TryGetInt(row.key), std::nullopt);
      EXPECT_THAT(
          log_->ErrorLines(),
          ::testing::ElementsAre("Save key \"" + std::string(row.key) + "\" holds " + row.unfit +
                                 ", which does not read as an int; it reads as the "
                                 "default until written again"));
    }
  }
  EXPECT_EQ(RawSqlite(file_).Rows("SELECT key, type, quote(value) FROM kv ORDER BY key"),
            fileBefore)
      << "reading changes nothing in the file";

  log_->Clear();
  store->SetInt("AboveInt32", 12);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre("Save key \"AboveInt32\" held the integer 2147483648, "
                                     "which does not read as an int; replaced by the int 12"));
  store.reset();
  log_->Clear();
  store = SqliteSaveStore::Open(file_);
  EXPECT_EQ(store->GetInt("AboveInt32"), 12);
  EXPECT_TRUE(log_->ErrorLines().empty());
}

TEST_F(SqliteSaveStoreTest, FailedWriteIsLoggedAndTheValueStaysVisible) {
  auto store = SqliteSaveStore::Open(file_);
  // Dropping the table through another connection makes the next write fail while the store's own
  // connection stays open.
  RawSqlite(file_).Exec("DROP TABLE kv");

  store->SetInt("Cash", 700);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre("Could not save key \"Cash\" to " + file_.string() +
                                     " (no such table: kv); the value is kept for this run only"));
  EXPECT_EQ(store->GetInt("Cash"), 700);
  // A failed write leaves the store persistent; in the next test a failed open does not.
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SqliteSaveStoreTest, LocationThatCannotHoldAFileFallsBackToMemory) {
  // A path below a regular file cannot be opened whatever the user's permissions, because its
  // parent is no directory.
  const auto notADirectory = dir_ / "not-a-directory";
  testing_support::WriteFile(notADirectory, "player notes");
  const auto file = notADirectory / platform::kSaveFileName;

  auto store = SqliteSaveStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre("Save file " + file.string() +
                                     " could not be opened (unable to open database file); "
                                     "progress is kept in memory for this run only"));
  store->SetInt("Cash", 900);
  EXPECT_EQ(store->GetInt("Cash"), 900);
  EXPECT_EQ(log_->ErrorLines().size(), 1u);
  // Nothing was moved aside: the failure was the location, not a file's content.
  EXPECT_EQ(testing_support::ReadFile(notADirectory), "player notes");
}

}  // namespace
