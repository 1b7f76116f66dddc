// drive: boots the game's runtime on the player's save file, creates the
// session manager and reports the stored accounts.
//
//   drive [--data-dir DIR]
//
// Exit status: 0 on success, 2 on bad arguments.
//
// The data directory is DIR, else $THROTTLE_CITY_DATA, else
// $XDG_DATA_HOME/throttle-city, else ~/.local/share/throttle-city. It holds
// save.db (the progress) and game.log (the log).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/GameTags.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/log/LogSinks.h"
#include "platform/save/DataDirectory.h"
#include "platform/save/SqliteSaveStore.h"

int main(int argc, char** argv) {
  CLI::App app{"Throttle City"};
  std::string dataDir;
  app.add_option("--data-dir", dataDir, "Directory of the save file and the log");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int printed = app.exit(e);
    return printed == 0 ? 0 : 2;  // --help is not an error
  }

  platform::log::AddSink(std::make_shared<platform::StderrSink>());
  std::optional<std::filesystem::path> override;
  if (!dataDir.empty()) override = dataDir;
  const std::filesystem::path directory = platform::ResolveDataDirectory(override);
  auto fileSink = std::make_shared<platform::FileSink>(directory / platform::kLogFileName);
  if (fileSink->IsOpen()) {
    platform::log::AddSink(fileSink);
  } else {
    platform::log::Error("Cannot write the log file in " + directory.string());
  }

  int cash = 0;
  int gold = 0;
  {
    platform::Runtime runtime;
    runtime.SetSaveStore(platform::SqliteSaveStore::Open(directory / platform::kSaveFileName));
    game::RegisterGameTags(runtime);
    game::GameManager* session = game::GameManager::instance();
    runtime.Frame(0.0f);
    cash = session->UpdateCashAccount();
    gold = session->UpdateGoldAccount();
  }
  std::printf("Cash: %d\nGold: %d\n", cash, gold);
  platform::log::RemoveAllSinks();
  return 0;
}
