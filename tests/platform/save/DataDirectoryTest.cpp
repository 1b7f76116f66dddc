// Where the data directory comes from, in order of precedence, and that it gets created.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/save/DataDirectory.h"
#include "tests/platform/save/FileBytes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Checks which source decides the data directory and that the chosen directory gets created. The
// environment and the working directory belong to the whole process, so the fixture saves these
// three variables before each test and puts them back after it, and the test that changes
// directory returns by itself. Paths lie under a temporary directory. The captured log must stay
// empty while a source applies, and holds one line when none does or when creation fails.
constexpr const char* kVariables[] = {"THROTTLE_CITY_DATA", "XDG_DATA_HOME", "HOME"};

// No value removes the variable, while an empty string sets it to empty; the cases below need both
// states.
void SetVariable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

class DataDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Copied into a string, because the pointer from getenv may not survive a later setenv or
      // unsetenv.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    // Relies on SetUp having pushed one entry for each name, in the same order; a variable that
    // was unset is unset again.
    for (size_t i = 0; i < saved_.size(); ++i) SetVariable(kVariables[i], saved_[i]);
  }

  std::vector<std::optional<std::string>> saved_;
  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
};

TEST_F(DataDirectoryTest, SourcesApplyInOrderOfPrecedence) {
  const fs::path root = dir_.path();
  const std::string cli = root / "cli";
  const std::string env = root / "env";
  const std::string xdg = root / "xdg";
  const std::string home = root / "home";
  struct Case {
    const char* name;
    std::optional<fs::path> commandLine;
    std::optional<std::string> dataVariable;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> homeVariable;
    fs::path expected;
  };
  // Sources of lower rank stay set in each case, so a pass shows precedence and not just that one
  // source works. The command line and THROTTLE_CITY_DATA are used as given; XDG_DATA_HOME gets
  // throttle-city appended, and HOME gets .local/share/throttle-city.
  const std::vector<Case> cases = {
      {"--data-dir wins over everything", cli, env, xdg, home, cli},
      {"an empty --data-dir counts as not given", fs::path(), env, xdg, home, env},
      {"THROTTLE_CITY_DATA comes next", std::nullopt, env, xdg, home, env},
      {"an empty THROTTLE_CITY_DATA counts as unset", std::nullopt, "", xdg, home,
       root / "xdg" / "throttle-city"},
      {"then an absolute XDG_DATA_HOME", std::nullopt, std::nullopt, xdg, home,
       root / "xdg" / "throttle-city"},
      {"a relative XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "relative/xdg", home,
       root / "home" / ".local" / "share" / "throttle-city"},
      {"an empty XDG_DATA_HOME is ignored", std::nullopt, std::nullopt, "", home,
       root / "home" / ".local" / "share" / "throttle-city"},
      {"HOME comes last", std::nullopt, std::nullopt, std::nullopt, home,
       root / "home" / ".local" / "share" / "throttle-city"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three are set or removed in each round, so nothing carries over from the case before.
    SetVariable("THROTTLE_CITY_DATA", c.dataVariable);
    SetVariable("XDG_DATA_HOME", c.xdgDataHome);
    SetVariable("HOME", c.homeVariable);
    EXPECT_EQ(platform::ResolveDataDirectory(c.commandLine), c.expected);
    EXPECT_TRUE(fs::is_directory(c.expected));
  }
  EXPECT_FALSE(fs::exists(root / "relative")) << "a relative XDG_DATA_HOME was used";
  EXPECT_TRUE(log_->ErrorLines().empty());
}

TEST_F(DataDirectoryTest, WithoutAnySourceUsesTheWorkingDirectory) {
  for (const char* name : kVariables) SetVariable(name, std::nullopt);
  const fs::path before = fs::current_path();
  fs::current_path(dir_.path());

  const fs::path resolved = platform::ResolveDataDirectory(std::nullopt);
  const bool created = fs::is_directory(dir_ / "throttle-city");
  // Goes back before the checks and before the temporary directory is removed, so later tests do
  // not start in a deleted directory.
  fs::current_path(before);

  // The result stays relative, so it names the created directory only while the working directory
  // is the same.
  EXPECT_EQ(resolved, "throttle-city");
  EXPECT_TRUE(created);
  EXPECT_THAT(log_->ErrorLines(),
              ::testing::ElementsAre("Neither THROTTLE_CITY_DATA nor HOME is set; keeping game "
                                     "data in ./throttle-city"));
}

TEST_F(DataDirectoryTest, DirectoryThatCannotBeCreatedIsLoggedAndStillReturned) {
  // A regular file in the parent's place makes creation fail for any user, even one whom
  // permission bits would not stop.
  testing_support::WriteFile(dir_ / "file", "not a directory");
  const fs::path wanted = dir_ / "file" / "data";

  EXPECT_EQ(platform::ResolveDataDirectory(wanted), wanted);
  const std::vector<std::string> errors = log_->ErrorLines();
  // Stops the test here if the list is empty, since the next check reads its first element.
  ASSERT_EQ(errors.size(), 1u);
  // Only the start is compared; the reason in the brackets is left open.
  EXPECT_THAT(errors[0], ::testing::StartsWith("Could not create the data directory " +
                                               wanted.string() + " ("));
}

}  // namespace
