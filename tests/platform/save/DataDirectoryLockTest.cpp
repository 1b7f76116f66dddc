// One running game per data directory: a second process is told which process holds it, and a
// game that died (killed, crashed) leaves nothing that blocks the next start.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/save/DataDirectory.h"
#include "platform/save/DataDirectoryLock.h"
#include "tests/platform/save/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::DataDirectoryLock;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Checks that a lock on a data directory shuts out a second holder, in another process or in this
// one, and that it ends with its holder. A forked child takes the lock and reports through a pipe,
// so the test goes on only once the outcome is known; killing the child then plays the crash. The
// other tests cover lock files left behind, release on destruction, and a path that cannot hold a
// lock file.
std::string InUseBy(const std::filesystem::path& dir, pid_t pid) {
  return "The data directory " + dir.string() + " is in use by another running game (process " +
         std::to_string(pid) + "); close that game first";
}

// A child process that takes the lock, says whether it holds it, and waits to be killed.
struct LockingChild {
  // Stays -1 while there is no child. Kill() must not pass that on, because kill(-1, ...) signals
  // every process the user may signal.
  pid_t pid = -1;
  bool holds = false;

  explicit LockingChild(const std::filesystem::path& dir) {
    int fds[2];
    // On failure holds stays false, which the test's first assertion reports.
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      DataDirectoryLock lock(dir);
      const char held = lock.inUse() ? 'n' : 'y';
      if (write(fds[1], &held, 1) != 1) _exit(1);
      // pause() returns after a handled signal, hence the loop. The lock stays in scope, so it is
      // held until the kill.
      for (;;) pause();
    }
    // The parent must close its own write end: if the child died before writing, read() would
    // otherwise wait for ever instead of seeing the end of the pipe.
    close(fds[1]);
    char held = 'n';
    holds = pid > 0 && read(fds[0], &held, 1) == 1 && held == 'y';
    close(fds[0]);
  }
  // As a crash would: no destructor runs in the child.
  void Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    // Waiting reaps the child and makes sure that it is gone, so the lock taken next cannot race
    // with its death.
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~LockingChild() { Kill(); }
};

TEST(DataDirectoryLock, AnotherProcessHoldingTheDirectoryIsNamedAndItsDeathFreesIt) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  LockingChild child(dir.path());
  ASSERT_TRUE(child.holds);

  {
    DataDirectoryLock second(dir.path());
    EXPECT_TRUE(second.inUse());
    EXPECT_EQ(second.InUseMessage(), InUseBy(dir.path(), child.pid));
  }
  child.Kill();
  DataDirectoryLock next(dir.path());
  EXPECT_FALSE(next.inUse());
  // The new holder's id replaces the dead child's.
  EXPECT_EQ(ReadFile(dir / platform::kLockFileName), std::to_string(getpid()) + "\n");
  EXPECT_TRUE(log->ErrorLines().empty());
}

TEST(DataDirectoryLock, ALockFileLeftBehindDoesNotBlock) {
  for (const char* left : {"999999\n", "", "not a process id"}) {
    SCOPED_TRACE(left);
    testing_support::TempDir dir;
    WriteFile(dir / platform::kLockFileName, left);
    DataDirectoryLock lock(dir.path());
    EXPECT_FALSE(lock.inUse());
    // The whole content is compared, so a remnant of a longer old text would show too.
    EXPECT_EQ(ReadFile(dir / platform::kLockFileName), std::to_string(getpid()) + "\n");
  }
}

TEST(DataDirectoryLock, IsHeldUntilDestroyed) {
  testing_support::TempDir dir;
  // Optional, so that the lock can be destroyed in the middle of the test.
  std::optional<DataDirectoryLock> first(dir.path());
  EXPECT_FALSE(first->inUse());
  // The lock also works within one process. This temporary is gone at the end of the statement,
  // before the first lock is released.
  EXPECT_EQ(DataDirectoryLock(dir.path()).InUseMessage(), InUseBy(dir.path(), getpid()));
  first.reset();
  EXPECT_FALSE(DataDirectoryLock(dir.path()).inUse());
}

TEST(DataDirectoryLock, ADirectoryThatCannotHoldTheLockFileIsLoggedAndNotInUse) {
  testing_support::TempDir dir;
  testing_support::LogCapture log;
  const auto notADirectory = dir / "not-a-directory";
  WriteFile(notADirectory, "player notes");
  DataDirectoryLock lock(notADirectory);
  // Failing to lock is kept apart from being in use: it gives an error line, not a refusal.
  EXPECT_FALSE(lock.inUse());
  EXPECT_THAT(log->ErrorLines(),
              ::testing::ElementsAre("Cannot lock the data directory " + notADirectory.string() +
                                     " (Not a directory); a second game started on it could "
                                     "overwrite this one's progress"));
  EXPECT_EQ(ReadFile(notADirectory), "player notes");
}

}  // namespace
