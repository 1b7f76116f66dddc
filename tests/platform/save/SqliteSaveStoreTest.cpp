// The save file as a player's sqlite3 command sees it, rows the game did not write, and writes
// that fail.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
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
  store->SetInt("k", 1);
  store->SetString("k", "one");

  RawSqlite raw(file_);
  EXPECT_THAT(raw.Rows("SELECT sql FROM sqlite_master"),
              ::testing::ElementsAre(
                  "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
                  "('int','float','text')), value) WITHOUT ROWID"));
  EXPECT_THAT(raw.Rows("PRAGMA journal_mode"), ::testing::ElementsAre("wal"));
  EXPECT_THAT(raw.Rows("SELECT key, type, value, typeof(value) FROM kv ORDER BY key"),
              ::testing::ElementsAre("BgSoundVolume|float|0.5|real", "Cash|int|500|integer",
                                     "k|text|one|text", "playerName|text|玩家|text"));

  store.reset();
  store = SqliteSaveStore::Open(file_);
  EXPECT_EQ(store->GetString("k"), "one");
  EXPECT_EQ(store->GetInt("k"), 0);
  EXPECT_TRUE(log_->ErrorLines().empty());
}

TEST_F(SqliteSaveStoreTest, RowsThatDoNotFitTheirTypeAreSkippedAndLeftInTheFile) {
  struct BadRow {
    const char* key;
    const char* type;
    const char* valueSql;
  };
  const std::vector<BadRow> badRows = {
      {"TextInInt", "int", "'12'"},         {"AboveInt32", "int", "2147483648"},
      {"BelowInt32", "int", "-2147483649"}, {"RealInInt", "int", "5.5"},
      {"NullInInt", "int", "NULL"},         {"TextInFloat", "float", "'0.5'"},
      {"HugeFloat", "float", "1e300"},      {"BlobInFloat", "float", "x'0000803f'"},
      {"IntInText", "text", "42"},          {"BlobInText", "text", "x'e78eb0'"},
  };
  SqliteSaveStore::Open(file_).reset();
  {
    RawSqlite raw(file_);
    for (const BadRow& row : badRows) {
      raw.Exec(std::string("INSERT INTO kv VALUES('") + row.key + "', '" + row.type + "', " +
               row.valueSql + ")");
    }
    raw.Exec(
        "INSERT INTO kv VALUES('LowestInt', 'int', -2147483648), ('IntInFloat', 'float', 2), "
        "('Name', 'text', '玩家')");
  }

  auto store = SqliteSaveStore::Open(file_);
  std::vector<std::string> expectedErrors;
  for (const BadRow& row : badRows) {
    SCOPED_TRACE(row.key);
    expectedErrors.push_back("Save file " + file_.string() + ": key \"" + row.key +
                             "\" holds a value that does not fit its type '" + row.type +
                             "'; it reads as the default until written again");
    EXPECT_FALSE(store->HasKey(row.key));
    EXPECT_EQ(store->GetInt(row.key), 0);
    EXPECT_EQ(store->GetFloat(row.key), 0.0f);
    EXPECT_EQ(store->GetString(row.key), "");
  }
  EXPECT_THAT(log_->ErrorLines(), ::testing::UnorderedElementsAreArray(expectedErrors));
  EXPECT_EQ(store->GetInt("LowestInt"), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(store->GetFloat("IntInFloat"), 2.0f);
  EXPECT_EQ(store->GetString("Name"), "玩家");

  // Still there for a support tool; a write of the key replaces the row as usual.
  EXPECT_THAT(RawSqlite(file_).Rows("SELECT value FROM kv WHERE key = 'TextInInt'"),
              ::testing::ElementsAre("12"));
  store->SetInt("TextInInt", 12);
  store.reset();
  log_->Clear();
  store = SqliteSaveStore::Open(file_);
  EXPECT_EQ(store->GetInt("TextInInt"), 12);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::Each(::testing::Not(::testing::HasSubstr("TextInInt"))));
}

TEST_F(SqliteSaveStoreTest, FailedWriteIsLoggedAndTheValueStaysVisible) {
  auto store = SqliteSaveStore::Open(file_);
  RawSqlite(file_).Exec("DROP TABLE kv");

  store->SetInt("Cash", 700);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre("Could not save key \"Cash\" to " + file_.string() +
                                     " (no such table: kv); the value is kept for this run only"));
  EXPECT_EQ(store->GetInt("Cash"), 700);
  EXPECT_TRUE(store->IsPersistent());
}

TEST_F(SqliteSaveStoreTest, LocationThatCannotHoldAFileFallsBackToMemory) {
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
