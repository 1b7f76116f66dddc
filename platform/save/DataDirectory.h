#pragma once
// Where the game keeps its save file, its log and the lock that one running game holds on them.

#include <filesystem>
#include <optional>

namespace platform {

inline constexpr const char* kSaveFileName = "save.db";
inline constexpr const char* kLogFileName = "game.log";
inline constexpr const char* kLockFileName = "game.lock";  // see DataDirectoryLock

// The first that is given: the `--data-dir DIR` value (an empty one counts as not given), the
// environment variable THROTTLE_CITY_DATA when non-empty, $XDG_DATA_HOME/throttle-city when
// XDG_DATA_HOME is an absolute path, $HOME/.local/share/throttle-city. Creates the directory;
// failing that it logs an error and still returns the path (the save then stays in memory).
std::filesystem::path ResolveDataDirectory(
    const std::optional<std::filesystem::path>& commandLineOverride);

}  // namespace platform
