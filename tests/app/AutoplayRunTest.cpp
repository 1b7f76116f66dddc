// A won race whose reward cannot reach the save file: the run shows the stored progress it
// started from, and its outcome says that the progress was not saved, in the report, the
// summary and the exit status.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "app/autoplay/AutoplayRun.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/support/SqliteFaults.h"
#include "tests/support/TempDir.h"

namespace {

namespace autoplay = game::autoplay;
using testing_support::SqliteFaults;

// Plays a winning race in this process while SQLite is made to fail, once for each of two faults,
// and checks what the result claims. Each case stores a known cash amount, switches its fault on
// around RunAutoplay, then compares the result, exit status, summary and report with the file as
// reopened afterwards. The win and the lost save must both be visible.
constexpr int kStoredCash = 700;

TEST(AutoplayRun, AWinWhoseRewardCannotBeSavedSaysSoAndShowsTheStoredProgress) {
  struct Case {
    const char* name;
    std::atomic<bool> SqliteFaults::*fault;
  };
  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  for (const Case& c : {Case{"a read-only save file", &SqliteFaults::readOnlyDatabases},
                        Case{"a full disk", &SqliteFaults::diskFull}}) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    const auto file = dir / platform::kSaveFileName;
    // The temporary store is gone at the end of this statement, before any fault is on, so the 700
    // really reaches the file.
    platform::SqliteSaveStore::Open(file)->SetInt("Cash", kStoredCash);

    autoplay::AutoplayResult result;
    {
      // The fault object lives for this block only, so the reopening at the end of the case reads
      // through a working SQLite.
      SqliteFaults faults;
      faults.*c.fault = true;
      autoplay::AutoplayOptions options;
      options.level = 20;
      options.dataDirectory = dir.path();
      result = autoplay::RunAutoplay(options, content);
    }
    EXPECT_TRUE(result.success);
    EXPECT_EQ(result.cashBefore, kStoredCash) << "not a fresh 500";
    // The run still counts its reward of at least 200, so it shows 900 or more while the file
    // stays at 700.
    EXPECT_GE(result.cashAfter, kStoredCash + 200);
    EXPECT_GT(result.unsavedWrites, 0);
    EXPECT_EQ(autoplay::ExitStatus(result, true), autoplay::kExitNotSaved);
    EXPECT_EQ(autoplay::SummaryJson(result)["progress_saved"], false);
    EXPECT_NE(autoplay::ReportText(result).find("Outcome: success\n"), std::string::npos);
    EXPECT_NE(autoplay::ReportText(result).find(
                  "Progress saved: no (" + std::to_string(result.unsavedWrites) +
                  " writes did not reach the save file; the log says why)\n"),
              std::string::npos)
        << autoplay::ReportText(result);
    EXPECT_EQ(platform::SqliteSaveStore::Open(file)->GetInt("Cash"), kStoredCash);
  }
}

}  // namespace
