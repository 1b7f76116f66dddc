// drive --record and --replay end to end: a run of each kind recorded by the autopilot plays
// again from its file to the same summary (outcome, time, end state); a changed control
// changes the end state; a file of another version, a damaged one and a truncated one are
// refused with one line and play nothing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/autoplay/Replay.h"
#include "tests/support/TempDir.h"

namespace {

using nlohmann::json;
using testing_support::TempDir;

// Runs the drive program as a child process and compares the files it leaves behind. Record plays
// a run into run.replay and recorded.json in a temporary directory, Replay plays a replay file
// back into replayed.json, and Replayed parses that summary. Some tests decode the recording in
// between, change it and encode it again, so the recording has to come first. The codec is also
// tried on its own, on frames built in memory, without starting a process.
struct DriveRun {
  int status = -1;
  std::string output;  // standard output, then standard error
};

DriveRun Drive(const std::string& arguments) {
  DriveRun run;
  // Both streams go into the one pipe, so a refusal is found in the output whichever stream
  // carried it.
  const std::string command = std::string(TC_DRIVE_PATH) + " --headless " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // Without a pipe the status stays -1, which no exit code can be.
  if (pipe == nullptr) return run;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
  const int status = pclose(pipe);
  // pclose returns a wait status, from which the exit code has to be unpacked: on Linux an exit
  // code of 2 arrives as 512. An ending other than a normal exit gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  // A file that is absent or empty ends as an empty string here, with no exception.
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  // The temporary stream is destroyed at the end of the statement, which closes the file before a
  // child process reads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The recording run's summary; the file is at dir/run.replay.
json Record(const TempDir& dir, const std::string& play) {
  const DriveRun run =
      Drive("--data-dir " + (dir / "recording").string() + " " + play + " --record " +
            (dir / "run.replay").string() + " --summary " + (dir / "recorded.json").string());
  EXPECT_EQ(run.status, 0) << run.output;
  // With exceptions off, a summary that is absent or malformed becomes a discarded value, for
  // which is_object() is false.
  return json::parse(ReadFile(dir / "recorded.json"), nullptr, false);
}

DriveRun Replay(const TempDir& dir, const std::filesystem::path& file) {
  // The data directory differs from the recording's, so a replay does not start from what the
  // recorded run saved.
  return Drive("--data-dir " + (dir / "replaying").string() + " --replay " + file.string() +
               " --summary " + (dir / "replayed.json").string());
}

json Replayed(const TempDir& dir) {
  return json::parse(ReadFile(dir / "replayed.json"), nullptr, false);
}

// The version this build writes, read back from a recording.
std::string VersionOf(const std::string& bytes) {
  // The 9 skips the newline, the word and the space, so the text starts at the version itself.
  const size_t from = bytes.find("\nversion ") + 9;
  return bytes.substr(from, bytes.find('\n', from) - from);
}

// Every control and button, runs longer than one record holds, and a minute of steady driving
// in a handful of bytes.
TEST(ReplayFile, KeepsEveryFrameOfEveryControlInAFewBytesForSteadyDriving) {
  using game::autoplay::ReplayControls;
  game::autoplay::Replay replay{
      "1.0 (test)", 42, "chase", 30, 2, 600.0f, game::autoplay::ReplayHands::Keyboard, {}};
  const ReplayControls patterns[] = {{},
                                     {127, 127, false, true, false, true},
                                     {-127, -127, true, false, false, false},
                                     {5, -3, true, true, true, true},
                                     {0, 100, false, false, false, false}};
  // Lengths around 32 and one well past it; five patterns at each length make (1 + 31 + 32 + 33 +
  // 100) * 5 = 985 frames.
  for (const int run : {1, 31, 32, 33, 100}) {
    for (const ReplayControls& c : patterns) replay.frames.insert(replay.frames.end(), run, c);
  }
  const game::autoplay::ReplayReading read =
      game::autoplay::DecodeReplay(game::autoplay::EncodeReplay(replay), "1.0 (test)");
  ASSERT_TRUE(read.replay) << read.problem;
  EXPECT_EQ(read.replay->frames, replay.frames);
  EXPECT_EQ(read.replay->seed, 42u);
  EXPECT_EQ(read.replay->mode, "chase");
  EXPECT_EQ(read.replay->level, 30);
  EXPECT_EQ(read.replay->vehicle, 2);
  EXPECT_EQ(read.replay->maxSeconds, 600.0f);
  EXPECT_EQ(read.replay->hands, game::autoplay::ReplayHands::Keyboard);

  game::autoplay::Replay steady{
      "1.0 (test)", 1, "free", std::nullopt, 0, 60.0f, game::autoplay::ReplayHands::Autopilot, {}};
  steady.frames.assign(3000,
                       {20, 127, false, false, false, false});  // a minute at 50 frames a second
  const std::string bytes = game::autoplay::EncodeReplay(steady);
  // Counted from the first blank line, so the length of the header before it does not matter.
  EXPECT_LT(bytes.size() - bytes.find("\n\n"), 400u);
  const game::autoplay::ReplayReading steadyRead =
      game::autoplay::DecodeReplay(bytes, "1.0 (test)");
  ASSERT_TRUE(steadyRead.replay) << steadyRead.problem;
  // A level that was not given must come back as absent, not as level 0.
  EXPECT_FALSE(steadyRead.replay->level);
  EXPECT_EQ(steadyRead.replay->hands, game::autoplay::ReplayHands::Autopilot);
}

class RecordedRun : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordedRun, ItsReplayReachesTheSameOutcomeTimeAndEndState) {
  TempDir dir;
  const json recorded = Record(dir, GetParam());
  ASSERT_TRUE(recorded.is_object());
  ASSERT_EQ(recorded["outcome"], "success");
  ASSERT_TRUE(recorded["state_hash"].is_string());
  EXPECT_EQ(recorded["state_hash"].get<std::string>().size(), 16u);
  // A few kB a minute of game time.
  const double minutes = recorded["seconds"].get<double>() / 60.0;
  // The floor of half a minute leaves short runs room: 15 s may take 4000 bytes, 90 s may take
  // 12000.
  EXPECT_LT(static_cast<double>(std::filesystem::file_size(dir / "run.replay")),
            8000.0 * std::max(minutes, 0.5));

  const DriveRun replay = Replay(dir, dir / "run.replay");
  ASSERT_EQ(replay.status, 0) << replay.output;
  // The whole summaries are compared, so a difference in any field fails, not just one in the
  // hash.
  EXPECT_EQ(Replayed(dir), recorded);
}

INSTANTIATE_TEST_SUITE_P(EachKind, RecordedRun,
                         ::testing::Values("--play race --seed 2", "--play chase --seed 3",
                                           "--play checkpoint --seed 1"));

TEST(Replay, AnotherControlOnOneFrameEndsInAnotherState) {
  TempDir dir;
  const json recorded = Record(dir, "--play race --seed 1");
  const std::string bytes = ReadFile(dir / "run.replay");
  // Decoding with the version the file itself names gets past the version check, whatever this
  // build is called.
  game::autoplay::ReplayReading reading = game::autoplay::DecodeReplay(bytes, VersionOf(bytes));
  ASSERT_TRUE(reading.replay) << reading.problem;
  // Full lock for a second early in the race.
  for (size_t frame = 300; frame < 350; ++frame) reading.replay->frames[frame].steer = 127;
  WriteFile(dir / "changed.replay", game::autoplay::EncodeReplay(*reading.replay));

  // The changed run may well end differently, so its exit code is left open; only 2, a refused
  // file, would mean that nothing was played.
  ASSERT_NE(Replay(dir, dir / "changed.replay").status, 2);
  EXPECT_NE(Replayed(dir)["state_hash"], recorded["state_hash"]);
}

// A restart pressed in a replay reopens the mission, and the frames after it drive the new
// run: the same on every replay.
TEST(Replay, ARestartInAReplayReopensTheMissionTheSameWayEachTime) {
  TempDir dir;
  Record(dir, "--play checkpoint --seed 1");
  const std::string bytes = ReadFile(dir / "run.replay");
  game::autoplay::ReplayReading reading = game::autoplay::DecodeReplay(bytes, VersionOf(bytes));
  ASSERT_TRUE(reading.replay) << reading.problem;
  reading.replay->frames[400].restart = true;
  reading.replay->maxSeconds = 45.0f;  // the rest of the controls no longer win in time
  WriteFile(dir / "restarted.replay", game::autoplay::EncodeReplay(*reading.replay));

  json first;
  for (int replay = 0; replay < 2; ++replay) {
    // The second replay has to start from the same empty data directory as the first, or saved
    // progress could make them differ.
    std::filesystem::remove_all(dir / "replaying");
    const DriveRun run = Replay(dir, dir / "restarted.replay");
    // Proves that the restart took place; two replays that both ignored it would also agree with
    // each other.
    EXPECT_NE(run.output.find("Analytics event: GameRestart_Mode_CheckpointDash_Level_40"),
              std::string::npos)
        << run.output;
    // The second replay overwrites replayed.json, so the first summary is kept here for the
    // comparison after the loop.
    if (replay == 0) first = Replayed(dir);
  }
  EXPECT_EQ(Replayed(dir), first);
}

TEST(Replay, AFileOfAnotherVersionOrDamagedOrTruncatedIsRefusedInOneLine) {
  TempDir dir;
  Record(dir, "--play checkpoint --seed 1");
  const std::string bytes = ReadFile(dir / "run.replay");
  const std::string version = VersionOf(bytes);
  std::string otherVersion = bytes;
  otherVersion.replace(otherVersion.find(version), version.size(), "0.0 (elsewhere)");
  std::string damaged = bytes;
  // Flips one bit and keeps the length, so the damage shows in the content alone.
  damaged[damaged.size() - 10] ^= 0x20;
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"another version", otherVersion, "recorded by version 0.0 (elsewhere)"},
      {"a damaged frame", damaged, "damaged or truncated"},
      {"cut short", bytes.substr(0, bytes.size() - 25), "damaged or truncated"},
      {"cut in its header", bytes.substr(0, 60), "damaged or truncated"},
      {"no replay", "Cash: 500\n", "no replay of this game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = dir / "case.replay";
    WriteFile(file, c.bytes);
    // A summary left by an earlier case would make the last check of this one fail.
    std::filesystem::remove(dir / "replayed.json");
    const DriveRun run = Replay(dir, file);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    // One newline over both streams together: the refusal is all that was printed.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "replayed.json")) << "nothing was played";
  }
}

TEST(Replay, OptionsThatCannotRecordOrReplayAreRefusedBeforeAnyPlay) {
  TempDir dir;
  const std::string data = "--data-dir " + dir.path().string() + " ";
  // Covers a mode or path that cannot be recorded, a replay given options of its own play, and a
  // summary with nothing to play.
  for (const std::string arguments :
       {"--play menu --record x.replay", "--play race --record no/such/folder/x.replay",
        "--replay x.replay --play race", "--replay x.replay --seed 3",
        "--replay x.replay --ads fill=1", "--summary s.json"}) {
    SCOPED_TRACE(arguments);
    EXPECT_EQ(Drive(data + arguments).status, 2);
  }
}

}  // namespace
