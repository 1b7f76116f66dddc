#pragma once
// A plain SQLite connection, the way a player or support tool reads the save file, so tests
// check the file itself rather than what the store says about it.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace testing_support {

class RawSqlite {
 public:
  explicit RawSqlite(const std::filesystem::path& file);
  ~RawSqlite();
  RawSqlite(const RawSqlite&) = delete;
  RawSqlite& operator=(const RawSqlite&) = delete;

  // Runs statements without bound values; fails the test on error.
  void Exec(const std::string& sql);
  // Each row of a query, its columns as text ("NULL" for null), joined by '|'.
  std::vector<std::string> Rows(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace testing_support
