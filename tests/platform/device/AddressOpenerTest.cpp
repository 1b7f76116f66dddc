// Opening an address: through the window's opener when there is one, else only logged.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/AddressOpener.h"
#include "tests/support/Harness.h"

namespace {

// One row of the table. The module is added just when withOpener is set, opens is the value the
// opener then returns, and error says whether an error line must appear as well.
struct OpenCase {
  const char* name;
  bool withOpener;
  bool opens;
  bool error;
  const char* line;
};

TEST(AddressOpener, HandsTheAddressToTheOpenerAndReportsAFailure) {
  const OpenCase cases[] = {
      {"no opener: logged only", false, false, false,
       "Open address (no browser here): https://example.invalid/a b"},
      {"opened", true, true, false, "Open address: https://example.invalid/a b"},
      {"refused", true, false, true, "Open address: https://example.invalid/a b"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::Harness h;
    std::vector<std::string> opened;
    if (c.withOpener) {
      // Returning false is how the opener reports a failure. The refused row still records the
      // address and expects the same ordinary line as the opened row, so just the error line tells
      // the two apart.
      h.runtime.AddModule<platform::AddressOpener>([&](const std::string& address) {
        opened.push_back(address);
        return c.opens;
      });
    }
    platform::OpenAddress(h.runtime, "https://example.invalid/a b");
    EXPECT_EQ(opened.size(), c.withOpener ? 1u : 0u);
    if (c.withOpener) {
      // The space has to arrive unchanged, not as an escape.
      EXPECT_EQ(opened[0], "https://example.invalid/a b");
    }
    EXPECT_TRUE(h.log->Contains(c.line));
    EXPECT_EQ(!h.log->ErrorLines().empty(), c.error);
  }
}

}  // namespace
