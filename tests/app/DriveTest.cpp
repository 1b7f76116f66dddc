// The drive executable end to end: it boots on the real save file in the
// data directory, seeds a fresh install and reports what is stored.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/save/SqliteSaveStore.h"
#include "tests/platform/save/FileBytes.h"
#include "tests/platform/save/RawSqlite.h"
#include "tests/support/TempDir.h"

namespace {

struct DriveRun {
  int status = -1;
  std::string output;
};

DriveRun Drive(const std::string& arguments) {
  DriveRun run;
  // Headless: where there is a display drive would otherwise open its window and play.
  std::string command = std::string(TC_DRIVE_PATH) + " --headless " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(Drive, AFreshInstallIsSeededAndLaterRunsReadTheStoredAccounts) {
  testing_support::TempDir dir;
  const std::string args = "--data-dir " + dir.path().string();
  DriveRun first = Drive(args);
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.output, "Cash: 500\nGold: 5\n");

  {
    auto store = platform::SqliteSaveStore::Open(dir / "save.db");
    EXPECT_EQ(store->GetInt("Cash"), 500) << "the seed reached the save file";
    store->SetInt("Cash", 1234);
    store->SetInt("Gold", 0);
  }
  DriveRun second = Drive(args);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(second.output, "Cash: 1234\nGold: 5\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "game.log"));
}

// "Cash" left in the save file with another type: a value that converts exactly is the
// account, any other is reported and kept in the file as it was.
TEST(Drive, AStoredCashOfAnotherTypeReadsWhenItConvertsAndIsKeptOtherwise) {
  struct Case {
    const char* row;  // type and value SQL of the "Cash" row
    int cash;
    bool reported;
  };
  const Case cases[] = {
      {"'float', 1e6", 1000000, false}, {"'text', '5000'", 5000, false},
      {"'float', 2.5", 0, true},        {"'text', 'abc'", 0, true},
      {"'int', 3000000000", 0, true},   {"'text', '-3000000000'", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    testing_support::TempDir dir;
    const std::string args = "--data-dir " + dir.path().string();
    ASSERT_EQ(Drive(args).status, 0);
    const std::string cashRow = "SELECT type, quote(value) FROM kv WHERE key = 'Cash'";
    std::vector<std::string> stored;
    {
      testing_support::RawSqlite raw(dir / "save.db");
      raw.Exec(std::string("UPDATE kv SET (type, value) = (") + c.row + ") WHERE key = 'Cash'");
      stored = raw.Rows(cashRow);
    }
    const DriveRun run = Drive(args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "Cash: " + std::to_string(c.cash) + "\nGold: 5\n");
    EXPECT_EQ(testing_support::RawSqlite(dir / "save.db").Rows(cashRow), stored);
    const std::string log = testing_support::ReadFile(dir / "game.log");
    EXPECT_EQ(log.find("[error] Save key \"Cash\" holds ") != std::string::npos, c.reported) << log;
  }
}

TEST(Drive, AccountsThatCannotBeSavedAreReportedWithThree) {
  testing_support::TempDir dir;
  std::filesystem::create_directory(dir / "save.db");  // no file can be opened there
  const DriveRun run = Drive("--data-dir " + dir.path().string());
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.output,
            "Cash: 500\nGold: 5\nProgress saved: no (2 writes did not reach the save file; the "
            "log says why)\n");
}

TEST(Drive, BadArgumentsExitWithTwo) {
  EXPECT_EQ(Drive("--no-such-option").status, 2);
  EXPECT_EQ(Drive("--help").status, 0);
}

TEST(Drive, TheAdsOptionTakesOnlyAKnownBehaviour) {
  struct Case {
    const char* value;
    int status;
  };
  const std::vector<Case> cases = {
      {"fill=0.5,watch=skip,online=0", 0},
      {"geo=eea,consent=required", 0},
      {"fill=2", 2},
      {"watch=maybe", 2},
      {"colour=red", 2},
      {"fill=0.5,fill=0.5", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testing_support::TempDir dir;
    EXPECT_EQ(Drive("--data-dir " + dir.path().string() + " --ads " + c.value).status, c.status);
  }
}

TEST(Drive, TheClockOptionTakesOnlyAWholeLocalDateAndTime) {
  struct Case {
    const char* value;
    int status;
  };
  const std::vector<Case> cases = {
      {"'2026-03-02 08:05'", 0},    {"'2026-02-30 08:05'", 2}, {"'2026-03-02 8:05'", 2},
      {"'2026-03-02 08:05:00'", 2}, {"2026-03-02", 2},         {"''", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    testing_support::TempDir dir;
    EXPECT_EQ(Drive("--data-dir " + dir.path().string() + " --clock " + c.value).status, c.status);
  }
}

}  // namespace

// The start scene on one data directory: the first run waits on the privacy agreement until
// the agree button is pressed and stores it; the second goes straight to the pictures.
TEST(DriveStart, TheFirstStartAsksForTheAgreementAndTheSecondGoesStraightToThePictures) {
  testing_support::TempDir dir;
  const std::string args = "--play start --seed 5 --data-dir " + dir.path().string();
  const DriveRun first = Drive(args);
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_NE(first.output.find("Step: Privacy agreement"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("GDPRConsentAd (none) -> 1"), std::string::npos) << first.output;
  EXPECT_NE(first.output.find("the pictures took 9."), std::string::npos) << first.output;
  EXPECT_EQ(platform::SqliteSaveStore::Open(dir / "save.db")->GetInt("GDPRConsentAd"), 1);

  const DriveRun second = Drive(args);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_EQ(second.output.find("Step: Privacy agreement"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("the pictures took 10."), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("Outcome: success"), std::string::npos) << second.output;
}
