// The menu run's printout: each step's changed keys read as "key before -> after",
// an absent value as (none) and an empty key as "".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autoplay/MenuRun.h"

namespace {

using game::autoplay::MenuReportText;
using game::autoplay::MenuRunResult;
using game::autoplay::MenuStepReport;
using Change = game::autoplay::RecordingSaveStore::Change;

struct ChangeCase {
  Change change;
  std::string shown;
};

TEST(MenuReportText, EachChangedKeyReadsWithItsNameAndBothValues) {
  const std::vector<ChangeCase> cases{
      {{"Cash", "500", "750"}, ": Cash 500 -> 750\n"},
      {{"FirstTime", "", "1"}, ": FirstTime (none) -> 1\n"},
      {{"", "", "1"}, ": \"\" (none) -> 1\n"},
      {{"", "0", "1"}, ": \"\" 0 -> 1\n"},
  };
  for (const ChangeCase& c : cases) {
    MenuRunResult result;
    MenuStepReport step;
    step.name = "a step";
    step.changes = {c.change};
    result.steps = {step};
    const std::string text = MenuReportText(result);
    EXPECT_NE(text.find("Step: a step (at 0.00 s)" + c.shown), std::string::npos)
        << "key '" << c.change.key << "':\n"
        << text;
  }
}

}  // namespace
