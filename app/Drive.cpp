// drive: the game. Where a window opens (a display, an OpenGL 3.3 driver)
// the player's game starts in it on the start scene, which leads to the
// menu. With --play the autopilot plays a
// mission (or drives freely) on that save file and reports the run, shown in
// the window as it goes. Where no window opens, one line says why and it
// plays headless, as fast as the machine allows: the --play run, or without
// --play the autopilot's race of seed 1. --headless forces that; without
// --play it boots the runtime on the save file and reports the stored
// accounts. --screenshot writes a PNG of the frame at game time
// --after-seconds (--paused: with the pause panel open) and ends the game.
// --clock sets the local date and time the game reads (the daily bonus): it
// starts there and moves on with game time, so a scripted run replays.
// --audio-out writes an autopilot run's sound to a WAV file in game time.
//
//   drive [--data-dir DIR] [--headless] [--clock "YYYY-MM-DD HH:MM"] [--ads TEXT]
//         [--screenshot FILE --after-seconds S [--paused]]
//   drive [--headless] --play race|chase|checkpoint|free [--level ID] [--vehicle ID]
//         [--seed N] [--data-dir DIR] [--max-seconds S] [--multiplier K] [--summary FILE]
//         [--ads TEXT] [--audio-out FILE.wav] [--screenshot FILE --after-seconds S [--paused]]
//   drive [--headless] --play menu|start [--seed N] [--data-dir DIR] [--clock "YYYY-MM-DD HH:MM"]
//         [--ads TEXT] [--summary FILE] [--screenshot FILE --after-seconds S]
//   drive [--headless] --replay FILE [--data-dir DIR] [--summary FILE]
//         [--screenshot FILE --after-seconds S [--paused]]
//   drive --version
//
// --player (with --play race|chase|checkpoint|free) lets the player drive the mission in the
// window with the keyboard instead of the autopilot, at the pace of game time.
// --record FILE (with --play race|chase|checkpoint|free) writes the run's seed, mission, car
// and every frame's controls (the autopilot's, or the player's keys); --replay plays such a file
// instead of the autopilot, to the same outcome, time and end state (the summary's state_hash). A
// replay of another version of the game, or a damaged one, is refused with one line (exit 2).
//
// --ads TEXT sets how the simulated ad and consent services behave. The player's game in the
// window always has them (online, every ad filled, unless TEXT says otherwise); a --play run
// has the game's ad manager on them only with --ads, and is offline without.
//
// --play menu plays a scripted player through the menu and a level (see
// MenuRun) and prints each step with the stored keys it changed; --play start
// goes through the start scene's privacy agreement and pictures into the menu
// (see StartRun).
//
// Exit status: 0 on success, 1 when the autopilot's run failed, 2 on bad
// arguments, 3 when progress could not be saved (a read-only save file, a
// full disk), 4 when another running game holds the data directory.
//
// The data directory is DIR, else $THROTTLE_CITY_DATA, else
// $XDG_DATA_HOME/throttle-city, else ~/.local/share/throttle-city. It holds
// save.db (the progress), game.log (the log), analytics.jsonl and game.lock
// (held by the one game running on the directory).

#include <CLI/CLI.hpp>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/BuildInfo.h"
#include "app/DecimalOption.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/autoplay/MenuRun.h"
#include "app/autoplay/Replay.h"
#include "app/autoplay/SimulatedAds.h"
#include "app/autoplay/StartRun.h"
#include "app/window/WindowedPlay.h"
#include "core/GameManager.h"
#include "core/GameTags.h"
#include "platform/audio/WavAudioDevice.h"
#include "platform/core/Runtime.h"
#include "platform/device/LocalClock.h"
#include "platform/log/Log.h"
#include "platform/log/LogSinks.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/DataDirectoryLock.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/sdk/behaviour/SdkBehaviour.h"
#include "platform/window/Window.h"

namespace {

namespace autoplay = game::autoplay;

constexpr uint64_t kFallbackSeed = 1;  // the race played where no window opens
constexpr char kMenuPlay[] = "menu";
constexpr char kStartPlay[] = "start";

struct Arguments {
  std::string dataDir;
  std::string clock;
  bool headless = false;
  std::string play;
  int32_t level = 0;
  int32_t vehicle = 0;
  uint64_t seed = 0;
  float maxSeconds = 0.0f;
  int32_t multiplier = 0;
  std::string ads;
  std::string summary;
  std::string record;
  std::string replay;
  std::string screenshot;
  std::string audioOut;
  float afterSeconds = 0.0f;
  bool paused = false;
  bool player = false;
  bool hasLevel = false;
  bool hasVehicle = false;
  bool hasSeed = false;
  bool hasMaxSeconds = false;
  bool hasMultiplier = false;
  bool hasAds = false;
};

// The version a replay must have been recorded by: the project's and the commit's.
std::string GameVersion() {
  return std::string(game::drive::kVersion) + " (" + game::drive::kCommit + ")";
}

// The recorded run's file; false (with the log's line) when it cannot be written.
bool WriteRecording(const Arguments& args, const autoplay::AutoplayOptions& options,
                    const autoplay::AutoplayResult& result,
                    std::vector<autoplay::ReplayControls> frames) {
  if (args.record.empty()) return true;
  autoplay::Replay replay;
  replay.version = GameVersion();
  replay.seed = options.seed;
  replay.mode = args.play;
  replay.level = result.level;
  replay.vehicle = result.vehicle;
  replay.hands =
      options.playerDrives ? autoplay::ReplayHands::Keyboard : autoplay::ReplayHands::Autopilot;
  replay.maxSeconds = options.maxSeconds.value_or(options.mode == autoplay::PlayMode::Free
                                                      ? autoplay::kFreeDrivingSeconds
                                                      : autoplay::kMissionSeconds);
  replay.frames = std::move(frames);
  return autoplay::WriteReplay(args.record, replay);
}

// This game's hold on the data directory, or null (with the error line naming the holder)
// when another running game has it.
std::unique_ptr<platform::DataDirectoryLock> HoldDirectory(const std::filesystem::path& directory) {
  auto lock = std::make_unique<platform::DataDirectoryLock>(directory);
  if (!lock->inUse()) return lock;
  platform::log::Error(lock->InUseMessage());
  return nullptr;
}

// The stored accounts, as the game boots (which seeds a fresh install).
int ReportAccounts(const std::filesystem::path& directory) {
  const auto lock = HoldDirectory(directory);
  if (!lock) return autoplay::kExitDirectoryInUse;
  int cash = 0;
  int gold = 0;
  int64_t unsaved = 0;
  {
    platform::Runtime runtime;
    const platform::SqliteSaveStore& saveFile = autoplay::UseSaveFile(runtime, directory);
    game::RegisterGameTags(runtime);
    game::GameManager* session = game::GameManager::instance();
    runtime.Frame(0.0f);
    cash = session->UpdateCashAccount();
    gold = session->UpdateGoldAccount();
    unsaved = saveFile.unsavedWrites();
  }
  std::printf("Cash: %d\nGold: %d\n", cash, gold);
  if (unsaved == 0) return autoplay::kExitSuccess;
  std::fputs(autoplay::ProgressLine(unsaved).c_str(), stdout);
  return autoplay::kExitNotSaved;
}

// A run that ended with its picture, or when the window was closed: the
// picture's file, else the outcome so far.
int EndedByWindow(const game::window::WindowRunView* view, const Arguments& args,
                  const autoplay::AutoplayResult& result) {
  if (result.unsavedWrites != 0) {
    std::fputs(autoplay::ProgressLine(result.unsavedWrites).c_str(), stdout);
    return autoplay::kExitNotSaved;
  }
  if (args.screenshot.empty()) {
    std::puts("The window was closed before the run's outcome");
    return autoplay::kExitSuccess;
  }
  if (view == nullptr) {
    platform::log::Error("No screenshot without the game window");
    return autoplay::kExitFailure;
  }
  if (!view->pictureWritten()) return autoplay::kExitFailure;
  std::printf("Screenshot: %s\n", args.screenshot.c_str());
  return autoplay::kExitSuccess;
}

// False, with the line that says so, when the directory of the option's file does not exist.
bool FolderExists(const char* option, const std::string& file) {
  if (file.empty()) return true;
  const std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty() || std::filesystem::is_directory(folder)) return true;
  std::fprintf(stderr, "%s: there is no directory %s\n", option, folder.c_str());
  return false;
}

// False, with the line that says why, when the sound cannot be written to `file`.
bool AudioOutWritable(const std::string& file) {
  std::string failure;
  if (platform::WavAudioDevice::Open(file, failure)) return true;
  std::fprintf(stderr, "--audio-out: cannot write %s (%s)\n", file.c_str(), failure.c_str());
  return false;
}

bool WriteJson(const std::string& file, const nlohmann::json& json) {
  std::ofstream out(file, std::ios::trunc);
  out << json.dump(2) << "\n";
  out.close();
  if (out) return true;
  platform::log::Error("Cannot write the summary file " + file);
  return false;
}

// The game's window, or null (with one line saying why) when it cannot open.
std::unique_ptr<platform::Window> OpenWindow(const Arguments& args) {
  platform::WindowSettings settings;
  // A picture is taken as fast as the frames are drawn, in a window that
  // need not show (so it also opens on SDL's offscreen driver).
  settings.vsync = args.screenshot.empty();
  settings.hidden = !args.screenshot.empty();
  platform::WindowOpening opened = platform::Window::Open(settings);
  if (!opened.window)
    platform::log::Info("No game window (" + opened.failure + "): playing headless");
  return std::move(opened.window);
}

game::window::PictureRequest Picture(const Arguments& args) {
  return {args.screenshot, args.afterSeconds, args.paused};
}

// The simulated services as --ads describes them, seeded by the run; only called with --ads.
platform::sdk::SdkBehaviour SdkBehaviourOf(const Arguments& args, uint64_t seed) {
  platform::sdk::SdkBehaviour behaviour = *platform::sdk::ParseSdkBehaviour(args.ads, nullptr);
  behaviour.seed = seed;
  return behaviour;
}

// What a played run holds while it runs: the data directory, and the window showing it unless
// headless. Members go in reverse order: the view, the window, then the directory.
struct HeldRun {
  std::unique_ptr<platform::DataDirectoryLock> lock;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<game::window::WindowRunView> view;
};

// The exit status when the run cannot start (no folder for its files, the directory in use),
// else 0.
int HoldRun(const Arguments& args, const std::filesystem::path& directory, HeldRun& held) {
  if (!FolderExists("--summary", args.summary) || !FolderExists("--record", args.record))
    return autoplay::kExitBadArguments;
  held.lock = HoldDirectory(directory);
  if (!held.lock) return autoplay::kExitDirectoryInUse;
  if (!args.headless) held.window = OpenWindow(args);
  if (held.window) {
    held.view = std::make_unique<game::window::WindowRunView>(*held.window, Picture(args));
  }
  return 0;
}

// The autopilot's run, or the replay's frames in its place.
int Autoplay(const Arguments& args, const std::filesystem::path& directory,
             const autoplay::Replay* replay = nullptr) {
  autoplay::AutoplayOptions options;
  options.mode = *autoplay::ParsePlayMode(args.play);
  if (args.hasLevel) options.level = args.level;
  if (args.hasVehicle) options.vehicle = args.vehicle;
  if (args.hasMaxSeconds) options.maxSeconds = args.maxSeconds;
  if (args.hasMultiplier) options.multiplier = args.multiplier;
  // Without a seed a run is new each time; the seed printed replays it.
  options.seed = args.hasSeed ? args.seed : std::random_device{}();
  options.dataDirectory = directory;
  if (args.hasAds) {
    options.sdk = SdkBehaviourOf(args, options.seed);
    options.installAds = autoplay::SimulatedAds(options.sdk);
  }

  if (!args.audioOut.empty()) {
    if (!AudioOutWritable(args.audioOut)) return autoplay::kExitBadArguments;
    options.audioOut = args.audioOut;
  }

  const autoplay::PlayableContent content = autoplay::ReadPlayableContent();
  const std::string problem = autoplay::CheckOptions(options, content);
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return autoplay::kExitBadArguments;
  }
  HeldRun held;
  if (const int refused = HoldRun(args, directory, held); refused != 0) return refused;
  options.view = held.view.get();
  std::vector<autoplay::ReplayControls> recorded;
  if (!args.record.empty()) options.record = &recorded;
  if (replay != nullptr) {
    options.replay = &replay->frames;
    options.replayHands = replay->hands;
  }
  options.playerDrives = args.player;
  const bool keyboard = args.player || options.replayHands == autoplay::ReplayHands::Keyboard;
  if (held.view && keyboard) held.view->realTime = true;
  if (args.player && !held.view) {
    std::fputs("--player needs the game window, and none opened\n", stderr);
    return autoplay::kExitBadArguments;
  }

  std::printf("Seed: %llu\n", static_cast<unsigned long long>(options.seed));
  const autoplay::AutoplayResult result = autoplay::RunAutoplay(options, content);
  const bool recordWritten = WriteRecording(args, options, result, std::move(recorded));
  if (result.stopped || !args.screenshot.empty())
    return EndedByWindow(held.view.get(), args, result);
  std::fputs(autoplay::ReportText(result).c_str(), stdout);
  bool written = recordWritten;
  if (!args.summary.empty())
    written = WriteJson(args.summary, autoplay::SummaryJson(result)) && written;
  return autoplay::ExitStatus(result, written);
}

// A recorded run played again: its mission, car and seed, its controls for the autopilot's.
int PlayReplay(const Arguments& args, const std::filesystem::path& directory) {
  const autoplay::ReplayReading reading = autoplay::ReadReplay(args.replay, GameVersion());
  if (!reading.replay) {
    std::fprintf(stderr, "%s: %s\n", args.replay.c_str(), reading.problem.c_str());
    return autoplay::kExitBadArguments;
  }
  const autoplay::Replay& replay = *reading.replay;
  if (!autoplay::ParsePlayMode(replay.mode)) {
    std::fprintf(stderr, "%s: the replay's mode \"%s\" is none of this game's\n",
                 args.replay.c_str(), replay.mode.c_str());
    return autoplay::kExitBadArguments;
  }
  Arguments run = args;
  run.play = replay.mode;
  run.hasLevel = replay.level.has_value();
  run.level = replay.level.value_or(0);
  run.hasVehicle = run.hasSeed = run.hasMaxSeconds = true;
  run.vehicle = replay.vehicle;
  run.seed = replay.seed;
  run.maxSeconds = replay.maxSeconds;
  std::printf("Replay: %s\n", args.replay.c_str());
  return Autoplay(run, directory, &replay);
}

std::vector<std::string> PlayNames() {
  std::vector<std::string> names = autoplay::PlayModeNames();
  names.push_back(kMenuPlay);
  names.push_back(kStartPlay);
  return names;
}

// The scripted player through the menu and a level, or through the start
// scene into the menu, on the save file.
int MenuRun(const Arguments& args, const std::filesystem::path& directory) {
  if (args.hasLevel || args.hasVehicle || args.hasMaxSeconds || args.hasMultiplier || args.paused ||
      !args.audioOut.empty()) {
    std::fprintf(stderr,
                 "--level, --vehicle, --max-seconds, --multiplier, --paused and --audio-out do not "
                 "apply to --play %s\n",
                 args.play.c_str());
    return autoplay::kExitBadArguments;
  }
  HeldRun held;
  if (const int refused = HoldRun(args, directory, held); refused != 0) return refused;
  autoplay::MenuRunOptions options;
  options.seed = args.hasSeed ? args.seed : std::random_device{}();
  options.dataDirectory = directory;
  options.view = held.view.get();
  if (args.hasAds) options.sdk = SdkBehaviourOf(args, options.seed);
  std::printf("Seed: %llu\n", static_cast<unsigned long long>(options.seed));
  const autoplay::MenuRunResult result =
      args.play == kStartPlay
          ? autoplay::RunStart({options.seed, options.dataDirectory, options.view, options.sdk})
          : autoplay::RunMenu(options);
  if (!args.screenshot.empty()) {
    if (!held.view || !held.view->pictureWritten()) return autoplay::kExitFailure;
    std::printf("Screenshot: %s\n", args.screenshot.c_str());
    return autoplay::kExitSuccess;
  }
  std::fputs(autoplay::MenuReportText(result).c_str(), stdout);
  bool written = true;
  if (!args.summary.empty())
    written = WriteJson(args.summary, autoplay::MenuSummaryJson(result, options.seed, args.play));
  if (result.unsavedWrites > 0) return autoplay::kExitNotSaved;
  return result.success() && written ? autoplay::kExitSuccess : autoplay::kExitFailure;
}

// Without --play: the player's game in the window. With --headless, the
// stored accounts; where no window opens, the autopilot's race of seed 1.
int Play(const Arguments& args, const std::filesystem::path& directory) {
  if (args.headless) return ReportAccounts(directory);
  {
    const auto lock = HoldDirectory(directory);
    if (!lock) return autoplay::kExitDirectoryInUse;
    const std::unique_ptr<platform::Window> window = OpenWindow(args);
    if (window) {
      // A player meets the ads online; each session draws its own.
      platform::sdk::SdkBehaviour sdk;
      sdk.seed = std::random_device{}();
      if (args.hasAds) sdk = SdkBehaviourOf(args, sdk.seed);
      return game::window::PlayInWindow(*window, directory, Picture(args), sdk);
    }
  }
  Arguments race = args;
  race.headless = true;
  race.play = std::string(autoplay::PlayModeName(autoplay::PlayMode::Race));
  race.seed = kFallbackSeed;
  race.hasSeed = true;
  return Autoplay(race, directory);
}

// What the parser cannot say: a summary needs a run, and the scripted runs record nothing.
std::string CheckRunOptions(const Arguments& args, const CLI::Option& summary) {
  if (summary.count() > 0 && args.play.empty() && args.replay.empty())
    return "--summary needs --play or --replay";
  const bool scripted = args.play == kMenuPlay || args.play == kStartPlay;
  if (!args.record.empty() && scripted)
    return "--record applies to --play race, chase, checkpoint or free";
  if (args.player && scripted) return "--player applies to --play race, chase, checkpoint or free";
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Throttle City: sprint races, police chases and checkpoint runs in a town.\n"
      "Exit status: 0 success, 1 the run failed, 2 bad arguments or replay, 3 progress\n"
      "not saved, 4 the data directory is in use by another running game.",
      "throttle-city"};
  Arguments args;
  app.set_version_flag("--version", "Throttle City " + GameVersion());
  app.add_option("--data-dir", args.dataDir,
                 "Directory of the save file and the log (default: $THROTTLE_CITY_DATA, else "
                 "$XDG_DATA_HOME/throttle-city, else ~/.local/share/throttle-city)");
  app.add_flag("--headless", args.headless,
               "No window: play as fast as the machine allows; without --play, print the stored "
               "Cash and Gold");
  app.add_option("--clock", args.clock,
                 "Local date and time the game starts at, \"YYYY-MM-DD HH:MM\"; it moves on with "
                 "game time (default: the real local time)")
      ->check(CLI::Validator(
          [](const std::string& text) {
            return platform::LocalClock::ParseMinutes(text)
                       ? std::string()
                       : "\"" + text + "\" is no local date and time of the form YYYY-MM-DD HH:MM";
          },
          "YYYY-MM-DD HH:MM"));
  CLI::Option* play =
      app.add_option("--play", args.play,
                     "The autopilot plays a race, chase, checkpoint run or free driving; menu and "
                     "start: a scripted player goes through the menu or the start scene")
          ->check(CLI::IsMember(PlayNames()));
  CLI::Option* level = game::drive::AddDecimalOption(app, "--level", args.level,
                                                     "Mission id (default: the first of its kind)")
                           ->needs(play);
  CLI::Option* vehicle =
      game::drive::AddDecimalOption(app, "--vehicle", args.vehicle,
                                    "Player vehicle id (default: the saved choice)")
          ->needs(play);
  CLI::Option* seed = game::drive::AddDecimalOption(app, "--seed", args.seed,
                                                    "Random seed; the same seed replays the run")
                          ->needs(play);
  CLI::Option* maxSeconds =
      game::drive::AddDecimalOption(app, "--max-seconds", args.maxSeconds,
                                    "Game seconds to play at most (free driving: how long; "
                                    "default 120, missions 600)")
          ->needs(play);
  CLI::Option* multiplier =
      game::drive::AddDecimalOption(app, "--multiplier", args.multiplier,
                                    "After a win, press this cash multiplier: 2, 4, 6, 8 or 10")
          ->needs(play);
  CLI::Option* ads =
      app.add_option(
             "--ads", args.ads,
             "Simulated ad and consent services, e.g. \"fill=0.8,latency=1.5,watch=full,"
             "online=1,geo=eea,consent=required\" (default: the game's window online with the "
             "defaults; headless runs without ads, offline)")
          ->check(CLI::Validator(
              [](const std::string& text) {
                std::string error;
                return platform::sdk::ParseSdkBehaviour(text, &error) ? std::string() : error;
              },
              "KEY=VALUE,..."));
  CLI::Option* summary =
      app.add_option("--summary", args.summary, "Write the run's summary to this JSON file");
  app.add_option("--record", args.record,
                 "Write the run's seed, mission, car and every frame's controls to this file")
      ->needs(play);
  app.add_option("--replay", args.replay,
                 "Play a file written by --record: its controls instead of the autopilot's")
      ->excludes(play)
      ->excludes(ads);
  app.add_option("--audio-out", args.audioOut,
                 "Write the run's sound to this WAV file (16-bit stereo, 44.1 kHz, game time)")
      ->needs(play);
  CLI::Option* screenshot =
      app.add_option("--screenshot", args.screenshot,
                     "Write a PNG of the frame at --after-seconds to this file and stop");
  game::drive::AddDecimalOption(app, "--after-seconds", args.afterSeconds,
                                "Game seconds before the screenshot")
      ->needs(screenshot);
  app.add_flag("--player", args.player,
               "With --play: you drive, with the keyboard in the window, instead of the autopilot")
      ->needs(play)
      ->excludes("--headless");
  app.add_flag("--paused", args.paused, "Press pause just before the screenshot")
      ->needs(screenshot);
  screenshot->excludes("--headless");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int printed = app.exit(e);
    return printed == 0 ? 0 : autoplay::kExitBadArguments;  // --help is not an error
  }
  args.hasLevel = level->count() > 0;
  args.hasVehicle = vehicle->count() > 0;
  args.hasSeed = seed->count() > 0;
  args.hasMaxSeconds = maxSeconds->count() > 0;
  args.hasMultiplier = multiplier->count() > 0;
  args.hasAds = ads->count() > 0;
  if (const std::string problem = CheckRunOptions(args, *summary); !problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return autoplay::kExitBadArguments;
  }
  if (!args.clock.empty())
    platform::LocalClock::Set(*platform::LocalClock::ParseMinutes(args.clock));

  platform::log::AddSink(std::make_shared<platform::StderrSink>());
  std::optional<std::filesystem::path> override;
  if (!args.dataDir.empty()) override = args.dataDir;
  const std::filesystem::path directory = platform::ResolveDataDirectory(override);
  auto fileSink = std::make_shared<platform::FileSink>(directory / platform::kLogFileName);
  if (fileSink->IsOpen()) {
    platform::log::AddSink(fileSink);
  } else {
    platform::log::Error("Cannot write the log file in " + directory.string());
  }

  int status = 0;
  if (!args.replay.empty()) {
    status = PlayReplay(args, directory);
  } else if (args.play == kMenuPlay || args.play == kStartPlay) {
    status = MenuRun(args, directory);
  } else {
    status = play->count() > 0 ? Autoplay(args, directory) : Play(args, directory);
  }
  platform::log::RemoveAllSinks();
  return status;
}
