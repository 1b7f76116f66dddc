#pragma once
// A recorded run: what it started from (the game's version, the seed, the mission and the car)
// and the player's controls of every frame, quantised so that a minute takes a few kB. The
// autopilot's run that records plays the quantised controls itself, so its replay drives
// exactly the same car; a player's keyboard is stored as the keys held, which are exact.
//
// The file is a text header, one "key value" line each, an empty line, then the frames: each
// record is one byte (bits 0-4: how many more frames hold the same controls, bits 5-7: which
// of steer, pedal and buttons follow, one byte each), then the bytes it names. The header's
// frame count and checksum (FNV-1a of the frame bytes) find a truncated or damaged file.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace game::autoplay {

// One frame of the player's controls, as stored.
struct ReplayControls {
  int8_t steer = 0;  // -127 left .. 127 right
  int8_t pedal = 0;  // 127 throttle .. -127 brake (reverse from a standstill)
  bool handbrake = false;
  bool nitro = false;
  bool restart = false;  // the restart button was pressed this frame
  bool pause = false;    // the pause key is held (a player's keyboard)

  static constexpr float kScale = 127.0f;
  static int8_t Quantise(float value);
  float steerValue() const { return steer / kScale; }
  float pedalValue() const { return pedal / kScale; }
  bool operator==(const ReplayControls&) const = default;
};

// Whose controls a replay holds: the autopilot's (the axes as they were set) or a player's
// keyboard (steer and pedal as the keys held: -127, 0 or 127).
enum class ReplayHands { Autopilot, Keyboard };

struct Replay {
  std::string version;  // the game's, as --version prints it
  uint64_t seed = 1;
  std::string mode;              // "race", "chase", "checkpoint" or "free"
  std::optional<int32_t> level;  // none in free driving
  int32_t vehicle = 0;
  float maxSeconds = 0.0f;
  ReplayHands hands = ReplayHands::Autopilot;
  std::vector<ReplayControls> frames;
};

// The file's bytes.
std::string EncodeReplay(const Replay& replay);
// False, with the log's error line, when the file cannot be written.
bool WriteReplay(const std::filesystem::path& file, const Replay& replay);

struct ReplayReading {
  std::optional<Replay> replay;
  std::string problem;  // one line, when there is no replay
};
// The replay in `bytes`; `version` is this game's: a replay of another one is refused.
ReplayReading DecodeReplay(const std::string& bytes, const std::string& version);
ReplayReading ReadReplay(const std::filesystem::path& file, const std::string& version);

}  // namespace game::autoplay
