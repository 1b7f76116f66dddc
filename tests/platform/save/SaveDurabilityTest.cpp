// A write is durable when the call returns: a child process reports each returned write over a
// pipe and is killed with SIGKILL mid-stream; every reported write must be in the file.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SqliteSaveStore;

int32_t ValueFor(int32_t i) {
  return i * 7919 - 1000000;
}

// Writes until killed: key i, then "Cash" = i, then reports i.
[[noreturn]] void WriteAndReport(const std::filesystem::path& file, int reportFd) {
  auto store = SqliteSaveStore::Open(file);
  for (int32_t i = 0;; ++i) {
    store->SetInt("key" + std::to_string(i), ValueFor(i));
    store->SetInt("Cash", i);
    if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
  }
}

// Reads one whole report; false once the writer is gone.
bool ReadReport(int fd, int32_t& report) {
  auto* bytes = reinterpret_cast<char*>(&report);
  for (size_t have = 0; have < sizeof report;) {
    const ssize_t got = read(fd, bytes + have, sizeof report - have);
    if (got <= 0) return false;
    have += static_cast<size_t>(got);
  }
  return true;
}

// Kills the writer on every way out of the test.
struct ChildGuard {
  pid_t pid;
  ~ChildGuard() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

TEST(SaveDurabilityTest, EveryReturnedWriteSurvivesSigkill) {
  constexpr size_t kReportsBeforeKill = 200;
  testing_support::TempDir dir;
  const auto file = dir / platform::kSaveFileName;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    close(fds[0]);
    WriteAndReport(file, fds[1]);
  }
  close(fds[1]);
  ChildGuard child{pid};

  std::vector<int32_t> reports;
  for (int32_t report = 0; reports.size() < kReportsBeforeKill && ReadReport(fds[0], report);)
    reports.push_back(report);
  ASSERT_EQ(reports.size(), kReportsBeforeKill);
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  // Whatever was sent before the kill landed counts too.
  for (int32_t report = 0; ReadReport(fds[0], report);) reports.push_back(report);
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  child.pid = 0;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  auto store = SqliteSaveStore::Open(file);
  for (size_t n = 0; n < reports.size(); ++n) {
    ASSERT_EQ(reports[n], static_cast<int32_t>(n));
    ASSERT_EQ(store->GetInt("key" + std::to_string(n)), ValueFor(reports[n])) << "write " << n;
  }
  // The last reported "Cash", or the one after it if the kill fell between write and report.
  const int32_t cash = store->GetInt("Cash");
  EXPECT_TRUE(cash == reports.back() || cash == reports.back() + 1) << cash;
}

}  // namespace
