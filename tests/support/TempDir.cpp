/*
 * Makes an empty directory per instance, named from the process id and an atomic counter so that
 * parallel processes and threads stay apart, and deletes it on destruction.
 */
#include "tests/support/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  const char* root = std::getenv("TC_TEST_TMP");
  std::filesystem::path base = root != nullptr ? root : std::filesystem::temp_directory_path();
  path_ = base / ("tc-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed delete from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
