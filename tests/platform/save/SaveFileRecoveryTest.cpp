// A save file that cannot be read is moved aside intact, never over an earlier copy, and play
// goes on with an empty save in its place.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <functional>
#include <random>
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
namespace fs = std::filesystem;

using testing_support::ReadFile;
using testing_support::WriteFile;

// The fixed seed makes mt19937 give the same bytes on each run, so a failing case can be repeated.
// The low byte of each draw is kept.
std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

// The copies a recovery left next to the save, without their -wal and -shm.
std::vector<fs::path> CorruptCopies(const fs::path& dir) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // A moved -wal or -shm shares the prefix of its save, so it is left out here; one recovery
    // then counts as one copy however many companions it had.
    if (name.starts_with("save.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
      copies.push_back(entry.path());
  }
  return copies;
}

// "save.db.corrupt-YYYYMMDD-HHMMSS"
bool IsStampedCopyName(const std::string& name) {
  const std::string prefix = "save.db.corrupt-";
  // A pattern rather than a value: '-' must match itself and each 0 stands for any digit.
  const std::string digits = "00000000-000000";
  // The exact length, 16 + 15 = 31 characters, is checked first so that the indexing below stays
  // inside the name. It also turns down a name with a "-1" or "-2" at its end.
  if (name.size() != prefix.size() + digits.size() || !name.starts_with(prefix)) return false;
  for (size_t i = 0; i < digits.size(); ++i) {
    const char c = name[prefix.size() + i];
    // The cast matters because std::isdigit is undefined for a negative char, which a byte above
    // 127 can be.
    if (digits[i] == '-' ? c != '-' : !std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A real save with enough rows for several pages, then every page after the first (header and
// schema) overwritten with garbage.
void WriteHeaderOverGarbagePages(const fs::path& file) {
  auto store = SqliteSaveStore::Open(file);
  // The values alone come to 300 * 40 = 12000 bytes, which is what gets the file past the 8192
  // bytes asked for below.
  for (int i = 0; i < 300; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'x'));
  // The store is closed before the file is read and rewritten behind its back.
  store.reset();
  std::string bytes = ReadFile(file);
  // Also keeps the subtraction below from wrapping around. A failed ASSERT returns from this
  // helper only, so the calling test still runs on.
  ASSERT_GT(bytes.size(), 8192u);
  // The length is unchanged: a file of 20480 bytes would keep its first 4096 and get 16384 random
  // ones.
  bytes.replace(4096, bytes.size() - 4096, RandomBytes(bytes.size() - 4096, 7));
  WriteFile(file, bytes);
}

// A kv table as a hand-made tool might create it: its rowid key takes no text.
constexpr const char* kIntegerKeyTable =
    "CREATE TABLE kv(key INTEGER PRIMARY KEY, type TEXT, value);"
    "INSERT INTO kv VALUES(1, 'int', 500)";

// Gives each test its own directory, log capture and save path. The tests put a file at file_
// first and then open the store on it.
class SaveFileRecoveryTest : public ::testing::Test {
 protected:
  // The fresh save works, and is left alone by the next run.
  void ExpectFreshSaveKeepsProgress() {
    auto store = SqliteSaveStore::Open(file_);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Cash"));
    store->SetInt("Cash", 500);
    store.reset();
    // Drops the line a recovery before this call may have logged, so the check at the end covers
    // the second open alone.
    log_->Clear();
    // The unnamed store lives until the end of this statement, so the value comes from a new store
    // on the file and not from the one that wrote it.
    EXPECT_EQ(SqliteSaveStore::Open(file_)->GetInt("Cash"), 500);
    EXPECT_TRUE(log_->ErrorLines().empty());
  }

  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
  // Built from dir_, so it has to stay declared after it: members are initialised in order of
  // declaration.
  const fs::path file_ = dir_ / platform::kSaveFileName;
};

// Each case builds a bad file in a directory of its own, notes its bytes, opens the store on it,
// and then expects one stamped copy with those bytes, one log line and an empty working save.
TEST_F(SaveFileRecoveryTest, UnreadableFileIsMovedAsideWithItsCompanions) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> write;
    // Only the beginning of the logged reason, since what follows, such as the details of an
    // integrity check, is not pinned down.
    std::string reasonStart;
  };
  const std::vector<Case> cases = {
      {"random bytes", [](const fs::path& f) { WriteFile(f, RandomBytes(8192, 1)); },
       "file is not a database"},
      {"a text file", [](const fs::path& f) { WriteFile(f, "Cash=500\nGold=5\n"); },
       "file is not a database"},
      {"random bytes with -wal and -shm",
       [](const fs::path& f) {
         WriteFile(f, RandomBytes(8192, 2));
         WriteFile(f.string() + "-wal", RandomBytes(4000, 3));
         WriteFile(f.string() + "-shm", RandomBytes(32768, 4));
       },
       "file is not a database"},
      {"a valid header over garbage pages", WriteHeaderOverGarbagePages, "integrity check: "},
      {"a valid header over garbage pages with a -wal",
       [](const fs::path& f) {
         WriteHeaderOverGarbagePages(f);
         WriteFile(f.string() + "-wal", RandomBytes(4000, 8));
       },
       "integrity check: "},
      {"a database whose kv table has other columns",
       [](const fs::path& f) {
         // The unnamed RawSqlite closes its connection at the end of the statement, so no other
         // connection is open when the store opens the file.
         testing_support::RawSqlite(f).Exec(
             "CREATE TABLE kv(k TEXT PRIMARY KEY, v); INSERT INTO kv VALUES('Cash', 500)");
       },
       "table kv has no column named key"},
      {"a kv table with an integer key",
       [](const fs::path& f) { testing_support::RawSqlite(f).Exec(kIntegerKeyTable); },
       "table kv cannot hold the game's keys: datatype mismatch"},
      {"a strict kv table with integer values",
       [](const fs::path& f) {
         // A STRICT table refuses a value its column type cannot hold instead of keeping it as it
         // is, so the INTEGER column takes 500 but not a real number with a fraction.
         testing_support::RawSqlite(f).Exec(
             "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value INTEGER) STRICT;"
             "INSERT INTO kv VALUES('Cash', 'int', 500)");
       },
       "table kv cannot hold the game's keys: cannot store REAL value in INTEGER column"},
      {"a kv table that refuses text values",
       [](const fs::path& f) {
         // The table is empty and its columns have the right names, so the trouble shows only when
         // a text value is written.
         testing_support::RawSqlite(f).Exec(
             "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, "
             "value CHECK (typeof(value) <> 'text')) WITHOUT ROWID");
       },
       "table kv cannot hold the game's keys: CHECK constraint failed"},
      {"a kv table that turns text values into numbers",
       [](const fs::path& f) {
         // NUMERIC affinity leaves 'Ana' as text but stores a text such as '007' as the number 7.
         // No write fails and the existing row looks right, so only reading a written value back
         // reveals it.
         testing_support::RawSqlite(f).Exec(
             "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value NUMERIC) WITHOUT ROWID;"
             "INSERT INTO kv VALUES('playerName', 'text', 'Ana')");
       },
       "table kv cannot hold the game's keys: what is written reads back changed"},
      {"a kv table that turns keys into numbers",
       [](const fs::path& f) {
         // With WITHOUT ROWID an INTEGER PRIMARY KEY is no alias of the rowid, so it does not
         // refuse text as kIntegerKeyTable does; it has integer affinity, and a key that looks
         // like a number is converted.
         testing_support::RawSqlite(f).Exec(
             "CREATE TABLE kv(key INTEGER PRIMARY KEY, type TEXT, value) WITHOUT ROWID");
       },
       "table kv cannot hold the game's keys: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const fs::path file = dir / platform::kSaveFileName;
    c.write(file);
    // Taken before the store opens, as the recovery moves these files. Just the ones that exist
    // are noted, so a case without companions expects none to be moved.
    std::vector<std::pair<std::string, std::string>> originals;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      if (fs::exists(file.string() + suffix))
        originals.emplace_back(suffix, ReadFile(file.string() + suffix));
    }
    // Some cases open a store to build their file; whatever that logged must not count towards the
    // single line expected below.
    log_->Clear();

    auto store = SqliteSaveStore::Open(file);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("Cash"));

    const std::vector<fs::path> copies = CorruptCopies(dir.path());
    // An ASSERT, because copies[0] is used next. It ends the whole test, so later cases do not run
    // after it fails.
    ASSERT_EQ(copies.size(), 1u);
    const fs::path& moved = copies[0];
    EXPECT_TRUE(IsStampedCopyName(moved.filename().string())) << moved;
    for (const auto& [suffix, bytes] : originals) {
      // Companions keep their suffix after the new name: save.db-wal is looked for at the copy's
      // name plus "-wal". EXPECT_TRUE on the comparison keeps thousands of random bytes out of a
      // failure message.
      EXPECT_TRUE(ReadFile(moved.string() + suffix) == bytes) << "save.db" << suffix;
    }
    const std::vector<std::string> errors = log_->ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    const std::string start = "Save file " + file.string() + " is unreadable (" + c.reasonStart;
    const std::string end = "); moved it to " + moved.string() + " and started with empty progress";
    EXPECT_TRUE(errors[0].starts_with(start) && errors[0].ends_with(end)) << errors[0];
  }
}

TEST_F(SaveFileRecoveryTest, FreshSaveAfterRecoveryKeepsProgress) {
  WriteFile(file_, RandomBytes(8192, 5));
  // This open does the recovery and closes at once; the helper then starts from the file it left
  // behind.
  SqliteSaveStore::Open(file_).reset();
  ASSERT_EQ(CorruptCopies(dir_.path()).size(), 1u);
  ExpectFreshSaveKeepsProgress();
}

TEST_F(SaveFileRecoveryTest, FreshSaveAfterATableThatCannotHoldTheKeysKeepsProgress) {
  // Unlike random bytes, this is a sound database, so the recovery here is set off by the table
  // alone.
  testing_support::RawSqlite(file_).Exec(kIntegerKeyTable);
  SqliteSaveStore::Open(file_).reset();
  ASSERT_EQ(CorruptCopies(dir_.path()).size(), 1u);
  ExpectFreshSaveKeepsProgress();
}

TEST_F(SaveFileRecoveryTest, AKvTableWithAnExtraColumnThatHoldsTheKeysIsKept) {
  // The extra column has a default, so an insert that names just key, type and value still
  // succeeds, and the value column has no type that would convert what it is given.
  testing_support::RawSqlite(file_).Exec(
      "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value, note TEXT DEFAULT '') "
      "WITHOUT ROWID; INSERT INTO kv(key, type, value) VALUES('Cash', 'int', 700)");
  auto store = SqliteSaveStore::Open(file_);
  EXPECT_EQ(store->GetInt("Cash"), 700);
  // A text that would come back as "7" if the column turned it into a number, so an exact "007"
  // shows that text is kept as text.
  store->SetString("playerName", "007");
  store.reset();
  EXPECT_EQ(SqliteSaveStore::Open(file_)->GetString("playerName"), "007");
  EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
  EXPECT_TRUE(log_->ErrorLines().empty());
}

TEST_F(SaveFileRecoveryTest, ZeroLengthFileIsAnEmptySaveAndStaysInPlace) {
  // SQLite takes a file of no bytes for a new, empty database, so there is nothing to move aside.
  WriteFile(file_, "");
  ExpectFreshSaveKeepsProgress();
  EXPECT_TRUE(CorruptCopies(dir_.path()).empty());
}

TEST_F(SaveFileRecoveryTest, TakenCorruptNamesAreNeverOverwritten) {
  // Earlier copies under every name the next seconds could give, and their first "-1".
  std::vector<std::pair<fs::path, std::string>> earlier;
  std::vector<std::string> stamps;
  // The second in which the store will stamp its copy cannot be known here, so the names for now
  // and the five seconds after it are all taken: 6 stamps with 2 names each, 12 files.
  const std::time_t now = std::time(nullptr);
  for (std::time_t t = now; t <= now + 5; ++t) {
    std::tm local{};
    // Local time, so the names collide only if the store stamps its copies in local time as well.
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    stamps.emplace_back(stamp);
    for (const char* suffix : {"", "-1"}) {
      const fs::path copy = file_.string() + ".corrupt-" + stamp + suffix;
      // Each copy holds its own name, so overwriting one or swapping two would show up in the
      // comparison below.
      earlier.emplace_back(copy, "earlier copy " + copy.filename().string());
      WriteFile(copy, earlier.back().second);
    }
  }
  const std::string bytes = RandomBytes(8192, 6);
  WriteFile(file_, bytes);

  auto store = SqliteSaveStore::Open(file_);
  EXPECT_TRUE(store->IsPersistent());

  for (const auto& [copy, text] : earlier) EXPECT_EQ(ReadFile(copy), text) << copy;
  std::vector<fs::path> added;
  // What is left after removing the planted copies is what this recovery added.
  for (const fs::path& copy : CorruptCopies(dir_.path())) {
    if (std::none_of(earlier.begin(), earlier.end(),
                     [&](const auto& e) { return e.first == copy; }))
      added.push_back(copy);
  }
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(ReadFile(added[0]) == bytes);
  const std::string name = added[0].filename().string();
  // With the plain name and "-1" taken for each stamp, the first free name ends in "-2". Which of
  // the stamps it carries depends on when the store was opened.
  EXPECT_TRUE(std::any_of(stamps.begin(), stamps.end(), [&](const std::string& stamp) {
    return name == "save.db.corrupt-" + stamp + "-2";
  })) << name;
}

}  // namespace
