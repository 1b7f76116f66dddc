/*
 * Runs SQL on a SQLite file through the bare C API, over one connection held from constructor to
 * destructor, and turns failures to open, execute, prepare or step into failed expectations.
 */
#include "tests/platform/save/RawSqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace testing_support {

RawSqlite::RawSqlite(const std::filesystem::path& file) {
  EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << sqlite3_errmsg(db_);
}

RawSqlite::~RawSqlite() {
  sqlite3_close(db_);
}

void RawSqlite::Exec(const std::string& sql) {
  EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db_);
}

std::vector<std::string> RawSqlite::Rows(const std::string& sql) {
  std::vector<std::string> rows;
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
      << sql << ": " << sqlite3_errmsg(db_);
  int rc = SQLITE_OK;
  // If the prepare failed, the statement is still null and the first step returns SQLITE_MISUSE,
  // so the loop yields no rows and the check on rc fails too.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    std::string row;
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      if (column > 0) row += '|';
      // The text is fetched before its byte count, because this call may convert the value and the
      // count must be that of the converted text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      row += text != nullptr
                 ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                 : "NULL";
    }
    rows.push_back(row);
  }
  EXPECT_EQ(rc, SQLITE_DONE) << sql << ": " << sqlite3_errmsg(db_);
  sqlite3_finalize(statement);
  return rows;
}

}  // namespace testing_support
