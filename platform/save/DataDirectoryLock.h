#pragma once
// One running game per data directory. Two games on one save would both read the same
// accounts and the last write would win, losing the other's reward; so a game holds an
// exclusive lock on the lock file in the directory for as long as it runs. The kernel drops
// the lock when the process ends in any way, so a killed or crashed game never blocks the next
// start; the file only names the holder (its process id) for the game that is turned away.

#include <filesystem>
#include <string>

namespace platform {

class DataDirectoryLock {
 public:
  // Takes the lock, or finds another running game holding it. A lock file that cannot be made
  // (a read-only or missing directory) gets an error line, and the game runs without the lock.
  explicit DataDirectoryLock(const std::filesystem::path& directory);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  // True when another running game holds the directory.
  bool inUse() const { return inUse_; }
  // Names the directory and the process that holds it.
  std::string InUseMessage() const;

 private:
  void WriteHolder(const std::filesystem::path& file) const;
  std::string ReadHolder() const;

  std::filesystem::path directory_;
  int fd_ = -1;
  bool inUse_ = false;
  std::string holder_;  // the holder's process id as its lock file gives it; empty: unknown
};

}  // namespace platform
