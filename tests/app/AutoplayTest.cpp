// drive --play end to end: the autopilot plays each mission of the gameplay
// scene headless on the real save file and wins it, the reward reaches the
// save file and the next run reads it back; bad arguments are refused with
// the valid values; free driving runs its time; a mission without an outcome
// gives up; a seed replays its run.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/save/DataDirectoryLock.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// Starts the real drive program as a child process and judges it from outside: by exit status,
// output, summary file and save file. Drive joins StartDrive, which launches the command, and
// Finish, which collects its output and status; tests that need two processes at once call the two
// halves themselves. A fresh TempDir isolates a run, and sharing one lets a later run see what an
// earlier one saved. The statuses expected here are 0 for success, 1 for a failed run, 2 for bad
// arguments, 3 for unsaved progress and 4 for a directory in use.
constexpr int kStartingCash = 500;  // a fresh install's
constexpr int kStartingGold = 5;

// A status of -1 means that the process could not be started or did not exit normally, for example
// because a signal ended it.
struct DriveRun {
  int status = -1;
  std::string output;  // standard output
  std::string errors;  // standard error
};

// A file that is missing or cannot be opened reads as an empty string, so the caller's own check
// fails and not this helper.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A drive process on `dir`, started; Finish waits for it. Its standard error goes to
// `errorsName` in the directory.
struct StartedDrive {
  FILE* pipe = nullptr;
  std::filesystem::path errors;
};

StartedDrive StartDrive(const TempDir& dir, const std::string& arguments,
                        const std::string& errorsName = "stderr.txt") {
  const std::filesystem::path errors = dir / errorsName;
  // The line is run by a shell, so the arguments follow shell quoting and the paths must hold no
  // spaces. Standard error goes to a file because the pipe carries standard output alone.
  const std::string command = std::string(TC_DRIVE_PATH) + " --data-dir " + dir.path().string() +
                              " " + arguments + " 2>" + errors.string();
  return {popen(command.c_str(), "r"), errors};
}

// Reads the pipe to its end before closing it, so a child with much output does not block on a
// full pipe. The error file is read after pclose has waited for the child, when it is complete.
// Call it once for each started process, since it closes the pipe.
DriveRun Finish(const StartedDrive& started) {
  DriveRun run;
  if (started.pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, started.pipe) != nullptr) run.output += buffer;
  const int status = pclose(started.pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.errors = ReadFile(started.errors);
  return run;
}

DriveRun Drive(const TempDir& dir, const std::string& arguments) {
  return Finish(StartDrive(dir, arguments));
}

// Parsing without exceptions turns a missing or broken summary into a discarded value, for which
// is_object is false.
json Summary(const TempDir& dir) {
  return json::parse(ReadFile(dir / "summary.json"), nullptr, false);
}

// One row of the mission table. With racers at 0 the mission has no ranking, and its summary must
// hold a null rank.
struct Mission {
  const char* kind;
  int id;
  const char* name;
  int racers;  // opponents a race ranks the player among
};

// GoogleTest finds this by its name and argument type when it prints a parameter. The suite below
// also uses it for the test names, so the result must stay within letters, digits and underscores,
// as in 20_DowntownSprint.
std::string PrintTo(const Mission& m) {
  return std::to_string(m.id) + "_" + m.name;
}

class MissionAutoplay : public ::testing::TestWithParam<Mission> {};

TEST_P(MissionAutoplay, WinsCreditsTheRewardToTheSaveFileAndTheNextRunReadsItBack) {
  const Mission& m = GetParam();
  TempDir dir;
  const DriveRun run =
      Drive(dir, std::string("--headless --play ") + m.kind + " --level " + std::to_string(m.id) +
                     " --seed 1 --summary " + (dir / "summary.json").string());
  ASSERT_EQ(run.status, 0) << run.output << run.errors;

  const json summary = Summary(dir);
  ASSERT_TRUE(summary.is_object()) << ReadFile(dir / "summary.json");
  EXPECT_EQ(summary["mode"], m.kind);
  EXPECT_EQ(summary["level"], m.id);
  EXPECT_EQ(summary["outcome"], "success");
  if (m.racers > 0) {
    ASSERT_TRUE(summary["rank"].is_number_integer()) << summary.dump();
    EXPECT_GE(summary["rank"].get<int>(), 1);
    // The player is ranked along with the opponents, so a race against 3 allows the ranks 1 to 4.
    EXPECT_LE(summary["rank"].get<int>(), m.racers + 1);
  } else {
    EXPECT_TRUE(summary["rank"].is_null());
  }
  const double seconds = summary["seconds"].get<double>();
  const int64_t frames = summary["frames"].get<int64_t>();
  EXPECT_GT(seconds, 3.0) << "the start countdown alone takes 3 s";
  EXPECT_LT(seconds, 300.0);
  // One frame is at most one 0.02 s step of game time (less in slow motion).
  EXPECT_GE(static_cast<double>(frames) * 0.02 + 1e-6, seconds);

  const int before = summary["cash_before"].get<int>();
  const int after = summary["cash_after"].get<int>();
  EXPECT_EQ(before, kStartingCash);
  // From the fresh 500, a reward between 200 and 299 leaves 700 to 799.
  EXPECT_GE(after - before, 200);
  EXPECT_LE(after - before, 299);

  // The run's analytics, in order, then the report.
  const std::string prefix = "Analytics event: ";
  // For the first mission this gives DowntownSprint_Level_20. The newline added in the searches
  // keeps a longer event name from matching.
  const std::string level = std::string(m.name) + "_Level_" + std::to_string(m.id);
  const size_t start = run.output.find(prefix + "LevelStart_Mode_" + level + "\n");
  const size_t success = run.output.find(prefix + "GameSuccess_Mode_" + level + "\n");
  ASSERT_NE(start, std::string::npos) << run.output;
  ASSERT_NE(success, std::string::npos) << run.output;
  EXPECT_LT(start, success);
  EXPECT_EQ(run.output.find("Gamefail_Mode_"), std::string::npos);
  EXPECT_NE(run.output.find("Cash after: " + std::to_string(after) + "\nProgress saved: yes\n"),
            std::string::npos);
  EXPECT_EQ(summary["progress_saved"], true);

  {
    // The block closes this store before the next process opens the same file.
    auto store = platform::SqliteSaveStore::Open(dir / "save.db");
    EXPECT_EQ(store->GetInt("Cash"), after) << "the reward is in the real save file";
    EXPECT_EQ(store->GetInt("CurrentMissionID"), m.id) << "stored as the menu stores it";
  }
  // Without --play the program just prints the stored balances, which shows that a separate
  // process reads the reward back.
  const DriveRun next = Drive(dir, "--headless");
  EXPECT_EQ(next.status, 0);
  EXPECT_EQ(next.output,
            "Cash: " + std::to_string(after) + "\nGold: " + std::to_string(kStartingGold) + "\n");
}

INSTANTIATE_TEST_SUITE_P(EveryMission, MissionAutoplay,
                         ::testing::Values(Mission{"race", 20, "DowntownSprint", 3},
                                           Mission{"race", 21, "RiversideSprint", 4},
                                           Mission{"race", 22, "MidnightSprint", 3},
                                           Mission{"race", 23, "GrandLoopSprint", 5},
                                           Mission{"chase", 30, "HotPursuit", 0},
                                           Mission{"chase", 31, "HighwayEscape", 0},
                                           Mission{"checkpoint", 40, "CheckpointDash", 0},
                                           Mission{"checkpoint", 41, "CityTour", 0}),
                         [](const auto& test) { return PrintTo(test.param); });

// An empty list in named still demands status 2 and some message on standard error, but no
// particular words.
struct BadArguments {
  const char* arguments;
  std::vector<const char*> named;  // valid values the message lists
};

TEST(DriveAutoplay, RefusesBadArgumentsWithTwoListingTheValidValuesAndTouchesNoSave) {
  const BadArguments cases[] = {
      {"--headless --play fly", {"race", "chase", "checkpoint", "free"}},
      {"--headless --play race --level 30", {"20", "21", "22", "23"}},
      {"--headless --play chase --level 99", {"30 (HotPursuit)", "31 (HighwayEscape)"}},
      {"--headless --play checkpoint --level 20", {"40 (CheckpointDash)", "41 (CityTour)"}},
      {"--headless --play free --level 20", {"race", "chase", "checkpoint"}},
      {"--headless --play race --vehicle 9",
       {"0 (Hatchback)", "1 (Sports Coupe)", "2 (Muscle Car)", "3 (Pickup)"}},
      {"--headless --play race --max-seconds 0", {}},
      {"--headless --level 20", {"--play"}},
      {"--headless --play race --seed -1", {}},
      {"--headless --play race --audio-out /nonexistent-folder/a.wav",
       {"--audio-out", "/nonexistent-folder/a.wav"}},
      {"--headless --play menu --audio-out a.wav", {"--audio-out"}},
  };
  for (const BadArguments& c : cases) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    const DriveRun run = Drive(dir, c.arguments);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_FALSE(run.errors.empty());
    for (const char* value : c.named)
      EXPECT_NE(run.errors.find(value), std::string::npos) << run.errors;
    // The refusal has to come before the save file is opened, as opening it would leave a save.db
    // behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "save.db"));
  }
}

TEST(DriveAutoplay, AWinWithNoUsableSaveFileSaysItsProgressWasNotSaved) {
  TempDir dir;
  // A directory under the save file's name makes opening it fail, while the summary can still be
  // written beside it.
  std::filesystem::create_directory(dir / "save.db");  // no file can be opened there
  const DriveRun run = Drive(dir, "--headless --play race --level 20 --seed 1 --summary " +
                                      (dir / "summary.json").string());
  // The race itself is won, so the status is neither 0 nor the 1 of a lost run, and the outcome
  // still reads success.
  EXPECT_EQ(run.status, 3) << run.output << run.errors;
  EXPECT_NE(run.output.find("Outcome: success\n"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Progress saved: no ("), std::string::npos) << run.output;
  const json summary = Summary(dir);
  EXPECT_EQ(summary["outcome"], "success");
  EXPECT_EQ(summary["progress_saved"], false);
}

// Two races started together on one data directory: the second is turned away naming the
// first, or (had the first ended already) both rewards are in the save file.
TEST(DriveAutoplay, TwoGamesOnOneDataDirectoryNeverLoseAReward) {
  for (int pair = 0; pair < 2; ++pair) {
    SCOPED_TRACE(pair);
    TempDir dir;
    std::vector<StartedDrive> started;
    // Both processes are started before either is waited for, which is what lets them overlap.
    // Each has its own seed, summary and error file, so they share nothing but the data directory.
    for (int i = 0; i < 2; ++i) {
      const std::string n = std::to_string(i);
      started.push_back(StartDrive(dir,
                                   "--headless --play race --level 20 --seed " + n + " --summary " +
                                       (dir / ("summary" + n + ".json")).string(),
                                   "stderr" + n + ".txt"));
    }
    int rewards = 0;
    int won = 0;
    for (size_t i = 0; i < started.size(); ++i) {
      const DriveRun run = Finish(started[i]);
      if (run.status == 4) {
        EXPECT_NE(run.errors.find("is in use by another running game (process "), std::string::npos)
            << run.errors;
        continue;
      }
      ASSERT_EQ(run.status, 0) << run.output << run.errors;
      const json summary =
          json::parse(ReadFile(dir / ("summary" + std::to_string(i) + ".json")), nullptr, false);
      // Adds up what each finished run earned. If one goes from 500 to 740 and the other from 740
      // to 960, the sum is 460 and the file must hold 960. Had both started from 500, one reward
      // would overwrite the other and the last check would fail.
      rewards += summary["cash_after"].get<int>() - summary["cash_before"].get<int>();
      ++won;
    }
    // Whichever process takes the lock first is not turned away, so at least one race must be won.
    EXPECT_GE(won, 1);
    EXPECT_EQ(platform::SqliteSaveStore::Open(dir / "save.db")->GetInt("Cash"),
              kStartingCash + rewards);
  }
}

TEST(DriveAutoplay, ADataDirectoryHeldByARunningGameIsRefusedWithFourAndFreedWhenItEnds) {
  TempDir dir;
  {
    // This test's process is the running game.
    platform::DataDirectoryLock running(dir.path());
    ASSERT_FALSE(running.inUse());
    // The lock must be honoured by all three ways to start: an autoplay run, the headless balance
    // printout and a start with no arguments.
    for (const char* arguments : {"--headless --play race --seed 1", "--headless", ""}) {
      SCOPED_TRACE(arguments);
      const DriveRun run = Drive(dir, arguments);
      EXPECT_EQ(run.status, 4) << run.output;
      EXPECT_NE(run.errors.find("The data directory " + dir.path().string() +
                                " is in use by another running game (process " +
                                std::to_string(getpid()) + "); close that game first"),
                std::string::npos)
          << run.errors;
      EXPECT_FALSE(std::filesystem::exists(dir / "save.db"));
    }
  }
  // What it leaves behind names a process that no longer holds the lock.
  EXPECT_TRUE(std::filesystem::exists(dir / "game.lock"));
  // The lock was released at the end of the block above, so the file left behind must not stop
  // this run.
  EXPECT_EQ(Drive(dir, "--headless --play race --seed 1").status, 0);
}

TEST(DriveAutoplay, NumbersOnTheCommandLineAreDecimal) {
  struct Case {
    const char* arguments;
    int status;
    const char* said;  // on standard error
  };
  // The first two show decimal reading in the message: 024 is named as 24, whereas octal would
  // make it 20, a valid level. 0x14 and 1e0 would also be valid values, 20 and 1, if those
  // notations were accepted. 2147483668 is 2 to the power 31 plus 20, too large for a 32-bit int.
  const Case refused[] = {
      {"--level 024", 2, "--level 24 is no race mission"},
      {"--vehicle 010", 2, "--vehicle 10 is no player vehicle"},
      {"--level 0x14", 2, "--level"},
      {"--vehicle 1e0", 2, "--vehicle"},
      {"--seed 0x10", 2, "--seed"},
      {"--seed +5", 2, "--seed"},
      {"--max-seconds 0x1p3", 2, "--max-seconds"},
      {"--max-seconds inf", 2, "--max-seconds"},
      {"--level 2147483668", 2, "--level"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.arguments);
    TempDir dir;
    const DriveRun run = Drive(dir, std::string("--headless --play race ") + c.arguments);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.errors.find(c.said), std::string::npos) << run.errors;
  }

  // Leading zeros are decimal (octal would be level 16 and seed 8); the run gives up at once.
  TempDir dir;
  // Half a second ends inside the 3 s start countdown, so the run fails with status 1, yet still
  // reports the seed and level it understood.
  const DriveRun run = Drive(dir,
                             "--headless --play race --level 020 --seed 010 --vehicle 01 "
                             "--max-seconds 0.5 --summary " +
                                 (dir / "summary.json").string());
  EXPECT_EQ(run.status, 1) << run.output << run.errors;
  EXPECT_TRUE(run.output.starts_with("Seed: 10\n")) << run.output;
  EXPECT_EQ(Summary(dir)["level"], 20) << run.errors;
}

TEST(DriveAutoplay, FreeDrivingRunsItsGameTimeWithoutErrorsAndPaysNothing) {
  TempDir dir;
  const DriveRun run = Drive(dir, "--headless --play free --seed 3 --max-seconds 20 --summary " +
                                      (dir / "summary.json").string());
  ASSERT_EQ(run.status, 0) << run.output << run.errors;
  EXPECT_EQ(run.errors.find("[error]"), std::string::npos) << run.errors;
  const json summary = Summary(dir);
  EXPECT_EQ(summary["mode"], "free");
  EXPECT_TRUE(summary["level"].is_null());
  EXPECT_TRUE(summary["rank"].is_null());
  EXPECT_EQ(summary["outcome"], "success");
  EXPECT_GE(summary["seconds"].get<double>(), 20.0);
  // The time limit is noticed at a frame's end, and a frame adds at most 0.02 s, so the run may
  // pass 20 s by a little but not by 0.1 s.
  EXPECT_LT(summary["seconds"].get<double>(), 20.1);
  EXPECT_EQ(summary["cash_before"], kStartingCash);
  EXPECT_EQ(summary["cash_after"], kStartingCash);
  EXPECT_NE(run.output.find("Analytics event: LevelStart_On OpenWorld\n"), std::string::npos)
      << run.output;
}

TEST(DriveAutoplay, AMissionWithoutAnOutcomeByItsTimeLimitIsAFailureThatPaysNothing) {
  TempDir dir;
  const DriveRun run =
      Drive(dir, "--headless --play checkpoint --seed 2 --max-seconds 5 --summary " +
                     (dir / "summary.json").string());
  EXPECT_EQ(run.status, 1) << run.output << run.errors;
  const json summary = Summary(dir);
  EXPECT_EQ(summary["mode"], "checkpoint");
  // Running out of time counts as a loss here, unlike in free driving, where reaching the limit is
  // the success.
  EXPECT_EQ(summary["outcome"], "failure");
  EXPECT_TRUE(summary["rank"].is_null());
  EXPECT_GE(summary["seconds"].get<double>(), 5.0);
  EXPECT_LT(summary["seconds"].get<double>(), 5.1);
  EXPECT_EQ(summary["cash_after"], summary["cash_before"]);
}

// The sound of a run, written as it plays, is its whole game time and changes nothing of it.
TEST(DriveAutoplay, AudioOutWritesTheRunsSoundInGameTimeAndLeavesTheRunAsItWas) {
  TempDir quiet;
  TempDir heard;
  const std::string run = "--headless --play race --seed 1 --max-seconds 30 --summary ";
  const DriveRun silent = Drive(quiet, run + (quiet / "summary.json").string());
  const std::filesystem::path wav = heard / "a.wav";
  const DriveRun sounded =
      Drive(heard, run + (heard / "summary.json").string() + " --audio-out " + wav.string());
  EXPECT_EQ(sounded.status, silent.status) << sounded.errors;
  // Compares the summaries as text, so any difference in time, frames or cash that sound output
  // caused would show.
  EXPECT_EQ(ReadFile(heard / "summary.json"), ReadFile(quiet / "summary.json"));
  const double seconds = Summary(heard)["seconds"].get<double>();
  const std::string bytes = ReadFile(wav);
  // Must hold before the header size is subtracted below, since the sizes are unsigned and would
  // wrap round.
  ASSERT_GT(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  // After the 44-byte header a stereo frame takes 4 bytes, two samples of 2 bytes. A run of 30 s
  // gives 1,323,000 frames; the tolerance is one 0.02 s step, or 882 frames.
  EXPECT_NEAR(static_cast<double>(bytes.size() - 44) / 4.0, seconds * 44100.0, 0.02 * 44100.0)
      << "16-bit stereo frames of the run's game time";
  size_t loud = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    // Joins two little-endian bytes into a signed sample. Going through uint8_t keeps a byte above
    // 127 from being sign-extended over the other: 0x18 and 0xFC give 0xFC18, which is -1000.
    const int sample = static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) |
                                            (static_cast<uint8_t>(bytes[i + 1]) << 8));
    if (std::abs(sample) > 1000) ++loud;
  }
  // Two bytes make a sample, so dividing the byte count by 20 asks for more than a tenth of the
  // samples to be loud.
  EXPECT_GT(loud, (bytes.size() - 44) / 20) << "not silent";
}

TEST(DriveAutoplay, TheSameSeedPlaysTheSameRun) {
  TempDir first;
  TempDir second;
  // The largest field: every car's first step must not depend on what memory held.
  const std::string arguments = "--headless --play race --level 23 --seed 7 --summary ";
  const DriveRun a = Drive(first, arguments + (first / "summary.json").string());
  const DriveRun b = Drive(second, arguments + (second / "summary.json").string());
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.output, b.output);
  EXPECT_EQ(Summary(first), Summary(second));
  // Two unreadable summaries could pass the comparison or confuse it, so a real one is required
  // too.
  EXPECT_TRUE(Summary(first).is_object());
}

// --play menu: the scripted player's run through the menu and a level.
struct MenuRun {
  DriveRun run;
  json summary;

  // The change of `key` in the named step, or null when the step left it alone.
  json Change(const std::string& step, const std::string& key) const {
    for (const json& s : summary["steps"]) {
      if (s["name"] != step) continue;
      for (const json& change : s["changes"]) {
        if (change["key"] == key) return change;
      }
    }
    return nullptr;
  }
  // A step that is not in the summary counts as not ok, so a skipped or renamed step cannot pass.
  bool StepOk(const std::string& step) const {
    for (const json& s : summary["steps"]) {
      if (s["name"] == step) return s["ok"].get<bool>();
    }
    return false;
  }
};

MenuRun PlayMenu(const TempDir& dir, const std::string& clock) {
  MenuRun menu;
  // The clock text holds a space, so it is quoted for the shell to pass it on as one argument.
  menu.run = Drive(dir, "--headless --play menu --seed 3 --clock \"" + clock + "\" --summary " +
                            (dir / "summary.json").string());
  menu.summary = Summary(dir);
  return menu;
}

// Four runs on one data directory: the first claims the first day's bonus (a
// second into the run) and buys the second car with its winnings; the second,
// at the same time, finds them and is refused the bonus; a day and a minute on
// it claims the second day; three days after that the streak starts again.
TEST(DriveMenu, FourRunsOnOneDirectoryKeepThePurchasesAndFollowTheDailyBonusStreak) {
  TempDir dir;
  const MenuRun first = PlayMenu(dir, "2026-03-01 10:00");
  ASSERT_EQ(first.run.status, 0) << first.run.output << first.run.errors;
  ASSERT_TRUE(first.summary.is_object());
  EXPECT_EQ(first.summary["outcome"], "success");
  EXPECT_EQ(first.summary["cash_before"], kStartingCash);
  EXPECT_EQ(first.Change("daily bonus", "BonusDay")["after"], "1");
  EXPECT_EQ(first.Change("daily bonus", "Cash")["after"], "750") << "500 + 100 + 150";
  EXPECT_EQ(first.Change("garage: buy a car with the reward", "playerVehicle1")["after"], "1")
      << "the second car bought on the first day";
  EXPECT_EQ(first.Change("level: unlock", "Level41")["after"], "1");
  EXPECT_TRUE(first.StepOk("garage: colours and rims"))
      << "the paint shop opens after the refused car's notice has gone";
  EXPECT_NE(first.run.output.find(": DailyBonus (none) -> 2026-03-01 10:00:01, Cash 500 -> 750"),
            std::string::npos)
      << first.run.output;

  const MenuRun again = PlayMenu(dir, "2026-03-01 10:00");
  ASSERT_EQ(again.run.status, 0) << again.run.output << again.run.errors;
  // The second run must begin with exactly what the first ended with, after its bonus, purchases
  // and winnings.
  EXPECT_EQ(again.summary["cash_before"], first.summary["cash_after"]);
  EXPECT_NE(again.run.output.find("cars owned: Hatchback, Sports Coupe"), std::string::npos)
      << again.run.output;
  EXPECT_TRUE(again.StepOk("daily bonus"));
  EXPECT_TRUE(again.Change("daily bonus", "DailyBonus").is_null()) << "refused at the same time";
  EXPECT_TRUE(again.Change("daily bonus", "Cash").is_null());
  EXPECT_TRUE(again.Change("level: unlock", "Level41").is_null()) << "unlocked already";

  // The first claim was stamped 10:00:01, so a start at 10:01 the next day is past a full 24
  // hours.
  const MenuRun nextDay = PlayMenu(dir, "2026-03-02 10:01");
  ASSERT_EQ(nextDay.run.status, 0) << nextDay.run.output << nextDay.run.errors;
  EXPECT_EQ(nextDay.Change("daily bonus", "BonusDay")["before"], "1");
  EXPECT_EQ(nextDay.Change("daily bonus", "BonusDay")["after"], "2");

  const MenuRun later = PlayMenu(dir, "2026-03-05 10:01");
  ASSERT_EQ(later.run.status, 0) << later.run.output << later.run.errors;
  // The reset happens as the menu opens, before any claim: the day goes from 2 to 0 there, and the
  // claim that follows raises it to 1.
  EXPECT_EQ(later.Change("menu opens", "BonusDay")["after"], "0") << "the streak starts again";
  EXPECT_EQ(later.Change("daily bonus", "BonusDay")["after"], "1");

  EXPECT_EQ(ReadFile(dir / "game.log").find("[error]"), std::string::npos)
      << ReadFile(dir / "game.log");
}

}  // namespace
