#pragma once
// Faults of the disk under SQLite, for tests that must see them even as root (where a
// write-protected file is still written): while an instance lives, it is SQLite's default VFS,
// passing everything to the real one except what its switches make fail. Open the stores under
// test after it and close them before it goes.

#include <atomic>

namespace testing_support {

class SqliteFaults {
 public:
  SqliteFaults();
  ~SqliteFaults();
  SqliteFaults(const SqliteFaults&) = delete;
  SqliteFaults& operator=(const SqliteFaults&) = delete;

  // A database file opened from now on is write-protected: SQLite opens it read-only, as it
  // does a file it may not write.
  std::atomic<bool> readOnlyDatabases{false};
  // Every write to any file fails as on a full disk (SQLITE_FULL).
  std::atomic<bool> diskFull{false};
};

}  // namespace testing_support
