/*
 * Guards a directory with a non-blocking exclusive flock on a file inside it, held for as long as
 * `fd_` stays open. The constructor ends in one of three states: locked with `fd_` open, refused
 * with `inUse_` set and `holder_` filled if an id could be read, or unlocked after an error; in
 * the last two `fd_` is -1. Writer and reader share one format, decimal digits and a newline,
 * where the newline marks a complete id.
 */
#include "platform/save/DataDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include "platform/log/Log.h"
#include "platform/save/DataDirectory.h"

namespace platform {
namespace {

// A game writes its process id right after it takes the lock; one that is turned away in
// between waits this long for it.
constexpr int kHolderReadAttempts = 100;
constexpr std::chrono::milliseconds kHolderReadPause(2);

std::string ErrnoText() {
  return std::error_code(errno, std::generic_category()).message();
}

bool IsProcessId(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(),
                                      [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory)
    : directory_(directory) {
  const std::filesystem::path file = directory / kLockFileName;
  // No O_TRUNC here: the file is opened before the lock is decided, and truncating would wipe the
  // id of the game that holds it. O_CLOEXEC keeps a program executed by this process from
  // inheriting the descriptor and the lock with it.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    WriteHolder(file);
    return;
  }
  if (fd_ >= 0 && errno == EWOULDBLOCK) {
    inUse_ = true;
    // Must run before the close below, since it reads through `fd_`.
    holder_ = ReadHolder();
  } else {
    log::Error("Cannot lock the data directory " + directory.string() + " (" + ErrnoText() +
               "); a second game started on it could overwrite this one's progress");
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string DataDirectoryLock::InUseMessage() const {
  return "The data directory " + directory_.string() + " is in use by another running game (" +
         (holder_.empty() ? std::string("its process id is not known") : "process " + holder_) +
         "); close that game first";
}

void DataDirectoryLock::WriteHolder(const std::filesystem::path& file) const {
  const std::string text = std::to_string(::getpid()) + "\n";
  // Emptied first because a shorter id would leave the tail of a longer one: "42\n" written over
  // "12345\n" gives "42\n45\n".
  if (::ftruncate(fd_, 0) != 0 ||
      ::pwrite(fd_, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
    log::Error("Could not write this game's process id to " + file.string() + " (" + ErrnoText() +
               ")");
  }
}

std::string DataDirectoryLock::ReadHolder() const {
  // With 100 attempts and 2 ms pauses, this gives up after roughly 200 ms and returns an empty
  // string.
  for (int attempt = 0; attempt < kHolderReadAttempts; ++attempt) {
    char buffer[32];
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, 0);
    std::string text(buffer, got > 0 ? static_cast<size_t>(got) : 0);
    if (!text.empty() && text.back() == '\n') {
      text.pop_back();
      if (IsProcessId(text)) return text;
    }
    std::this_thread::sleep_for(kHolderReadPause);
  }
  return {};
}

}  // namespace platform
