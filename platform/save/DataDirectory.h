#pragma once
// Where the game keeps its save file and log.

#include <filesystem>
#include <optional>

namespace platform {

inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kLogFileName = "game.log";

// The first that is given: the `--data-dir DIR` value (an empty one counts as not given), the
// environment variable THROTTLE_CITY_DATA when non-empty, $XDG_DATA_HOME/throttle-city when
// XDG_DATA_HOME is an absolute path, $HOME/.local/share/throttle-city. Creates the directory;
// failing that it logs an error and still returns the path (the save then stays in memory).
std::filesystem::path ResolveDataDirectory(
    const std::optional<std::filesystem::path>& commandLineOverride);

}  // namespace platform
