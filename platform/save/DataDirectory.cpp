/*
 * Turns the command line and the environment into one path, then tries to make that directory
 * exist. Choosing comes first and creating last, so a path from any source is created and logged
 * the same way.
 */
#include "platform/save/DataDirectory.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/log/Log.h"

namespace platform {
namespace {

std::optional<std::filesystem::path> NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the caller falls through to its next source
  // instead of getting an empty path.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

std::filesystem::path ChooseDataDirectory(
    const std::optional<std::filesystem::path>& commandLineOverride) {
  if (commandLineOverride && !commandLineOverride->empty()) return *commandLineOverride;
  if (auto dir = NonEmptyVariable("THROTTLE_CITY_DATA")) return *dir;
  // The XDG base directory rules say to ignore a relative XDG_DATA_HOME.
  if (auto xdg = NonEmptyVariable("XDG_DATA_HOME"); xdg && xdg->is_absolute())
    return *xdg / "throttle-city";
  if (auto home = NonEmptyVariable("HOME")) return *home / ".local" / "share" / "throttle-city";
  log::Error("Neither THROTTLE_CITY_DATA nor HOME is set; keeping game data in ./throttle-city");
  return "throttle-city";
}

}  // namespace

std::filesystem::path ResolveDataDirectory(
    const std::optional<std::filesystem::path>& commandLineOverride) {
  std::filesystem::path dir = ChooseDataDirectory(commandLineOverride);
  std::error_code error;
  // Missing parents are made too, and a directory that already exists is no error. This overload
  // reports a filesystem failure in `error` instead of throwing.
  std::filesystem::create_directories(dir, error);
  if (error) {
    log::Error("Could not create the data directory " + dir.string() + " (" + error.message() +
               ")");
  }
  return dir;
}

}  // namespace platform
