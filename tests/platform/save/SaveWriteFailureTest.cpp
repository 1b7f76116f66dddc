// Writes that cannot reach the save file: a write-protected file, a full disk, no usable file.
// Play goes on with the values of the run, the stored progress is what a read-only file holds,
// and every write the file did not get is counted, so the run can say its progress was not
// saved.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/platform/save/RawSqlite.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SqliteFaults.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqliteSaveStore;
using testing_support::RawSqlite;

// Each test raises a fault or blocks the path, writes through the store, and compares what the run
// still reads with what the file holds.
class SaveWriteFailureTest : public ::testing::Test {
 protected:
  testing_support::SqliteFaults faults_;  // before any store, gone after them
  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
  const std::filesystem::path file_ = dir_ / platform::kSaveFileName;
};

TEST_F(SaveWriteFailureTest, AReadOnlySaveShowsItsProgressAndCountsEveryWriteAsUnsaved) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> write;
  };
  const std::vector<Case> cases = {
      {"the game's own file",
       [](const std::filesystem::path& f) {
         auto store = SqliteSaveStore::Open(f);
         store->SetInt("Cash", 700);
         store->SetString("playerName", "Ana");
       }},
      {"a file in rollback-journal mode",
       [](const std::filesystem::path& f) {
         // kCreateTable gives the table the store's own layout, so nothing but the journal mode
         // differs from a save of the game. A plain connection leaves SQLite's default rollback
         // journal in place.
         RawSqlite(f).Exec(std::string(SqliteSaveStore::kCreateTable) +
                           "; INSERT INTO kv VALUES('Cash', 'int', 700), "
                           "('playerName', 'text', 'Ana')");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const auto file = dir / platform::kSaveFileName;
    c.write(file);
    // The stored rows before the read-only run, to be compared with those after it. The unnamed
    // connection is closed again at the end of the statement.
    const std::vector<std::string> rows = RawSqlite(file).Rows("SELECT * FROM kv ORDER BY key");
    log_->Clear();

    // The flag is up only while the store opens. The writes below stay unsaved with the flag down
    // again, so the store has to keep to what it found on opening.
    faults_.readOnlyDatabases = true;
    auto store = SqliteSaveStore::Open(file);
    faults_.readOnlyDatabases = false;
    EXPECT_EQ(store->GetInt("Cash"), 700);
    EXPECT_EQ(store->GetString("playerName"), "Ana");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->unsavedWrites(), 0);
    EXPECT_THAT(log_->ErrorLines(),
                ::testing::ElementsAre("Save file " + file.string() +
                                       " cannot be written (attempt to write a readonly "
                                       "database); its progress is read, and what this run "
                                       "changes will not be saved"));

    // Changing a stored key and adding a new one count alike, one unsaved write each, which makes
    // the 2 below.
    store->SetInt("Cash", 950);
    store->SetInt("Level21", 1);
    EXPECT_EQ(store->GetInt("Cash"), 950) << "the run goes on with its own values";
    EXPECT_EQ(store->unsavedWrites(), 2);
    store.reset();
    EXPECT_EQ(RawSqlite(file).Rows("SELECT * FROM kv ORDER BY key"), rows);
    // A file that can be read but not written is not a corrupt one, so no copy may have been moved
    // aside.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      EXPECT_THAT(entry.path().string(), ::testing::Not(::testing::HasSubstr(".corrupt-")));
  }
}

TEST_F(SaveWriteFailureTest, WritesToAFullDiskAreLoggedCountedAndKeptForTheRun) {
  auto store = SqliteSaveStore::Open(file_);
  store->SetInt("Cash", 500);
  // "Cash" = 500 is already in the file at this point; the two writes made while the flag is up
  // fail.
  faults_.diskFull = true;
  store->SetInt("Cash", 750);
  store->SetString("playerName", "Ana");
  faults_.diskFull = false;
  EXPECT_EQ(store->GetInt("Cash"), 750);
  EXPECT_EQ(store->unsavedWrites(), 2);
  // A failed write does not end persistence as a read-only file does: the store goes on trying the
  // file for later writes.
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre(
                  "Could not save key \"Cash\" to " + file_.string() +
                      " (database or disk is full); the value is kept for this run only",
                  "Could not save key \"playerName\" to " + file_.string() +
                      " (database or disk is full); the value is kept for this run only"));

  store->SetInt("Gold", 5);  // the disk has room again
  // The count neither grows with a write that succeeds nor falls when there is room again; it
  // stands for the writes the file did not get.
  EXPECT_EQ(store->unsavedWrites(), 2);
  store.reset();
  store = SqliteSaveStore::Open(file_);
  // The 750 lived in the run alone and was not written along with "Gold", so the file still has
  // the last value that reached it.
  EXPECT_EQ(store->GetInt("Cash"), 500);
  EXPECT_FALSE(store->HasKey("playerName"));
  EXPECT_EQ(store->GetInt("Gold"), 5);
}

TEST_F(SaveWriteFailureTest, WithNoUsableFileEveryWriteIsUnsaved) {
  // A directory in the place of the save file cannot be opened as a database, which leaves the
  // store without a file.
  std::filesystem::create_directory(file_);
  auto store = SqliteSaveStore::Open(file_);
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("Cash", 500);
  store->SetInt("Gold", 5);
  EXPECT_EQ(store->unsavedWrites(), 2);
  EXPECT_EQ(store->GetInt("Cash"), 500);
}

}  // namespace
