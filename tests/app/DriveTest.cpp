// The drive executable end to end: it boots on the real save file in the
// data directory, seeds a fresh install and reports what is stored.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "platform/save/SqliteSaveStore.h"
#include "tests/support/TempDir.h"

namespace {

struct DriveRun {
  int status = -1;
  std::string output;
};

DriveRun Drive(const std::string& arguments) {
  DriveRun run;
  std::string command = std::string(TC_DRIVE_PATH) + " " + arguments + " 2>/dev/null";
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

TEST(Drive, BadArgumentsExitWithTwo) {
  EXPECT_EQ(Drive("--no-such-option").status, 2);
  EXPECT_EQ(Drive("--help").status, 0);
}

}  // namespace
