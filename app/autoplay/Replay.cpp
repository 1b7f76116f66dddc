/*
 * Turns a run's controls into a file and back: a text header of named fields, a blank line, then
 * run-length coded frames. Writing packs the frames first, since the header carries their
 * checksum. Reading checks the first line, the version, the header fields, the checksum and
 * finally the frame count, and the first failure returns a message in place of a replay.
 * EncodeFrames and DecodeFrames have to agree on the record layout and on starting from default
 * controls.
 */
#include "app/autoplay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/log/Log.h"

namespace game::autoplay {
namespace {

constexpr char kMagic[] = "throttle-city-replay 1";
// A record opens with a head byte: the low five bits count repeats, the top three say which value
// bytes come after it.
constexpr uint8_t kSteerFollows = 1u << 5;
constexpr uint8_t kPedalFollows = 1u << 6;
constexpr uint8_t kButtonsFollow = 1u << 7;
constexpr uint8_t kRepeatMask = 0x1f;  // frames after the first that hold the same controls
constexpr uint8_t kHandbrakeBit = 1u << 0;
constexpr uint8_t kNitroBit = 1u << 1;
constexpr uint8_t kRestartBit = 1u << 2;
constexpr uint8_t kPauseBit = 1u << 3;
// A new button needs its bit here too, or DecodeFrames refuses the records that carry it.
constexpr uint8_t kButtonBits = kHandbrakeBit | kNitroBit | kRestartBit | kPauseBit;
constexpr char kAutopilotHands[] = "autopilot";
constexpr char kKeyboardHands[] = "keyboard";

uint8_t Buttons(const ReplayControls& c) {
  return static_cast<uint8_t>((c.handbrake ? kHandbrakeBit : 0) | (c.nitro ? kNitroBit : 0) |
                              (c.restart ? kRestartBit : 0) | (c.pause ? kPauseBit : 0));
}

// FNV-1a, in hexadecimal.
std::string Checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const char byte : bytes) {
    hash ^= static_cast<uint8_t>(byte);
    hash *= 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Values are stored only where they differ from the record before. Forty frames of steer 127 and
// nothing else take two records: 0x3f 0x7f for the first 32 frames, then 0x07 alone for the other
// 8.
std::string EncodeFrames(const std::vector<ReplayControls>& frames) {
  std::string bytes;
  ReplayControls last;
  for (size_t i = 0; i < frames.size();) {
    const ReplayControls& c = frames[i];
    size_t repeat = 0;
    while (repeat < kRepeatMask && i + repeat + 1 < frames.size() && frames[i + repeat + 1] == c)
      ++repeat;
    uint8_t head = static_cast<uint8_t>(repeat);
    if (c.steer != last.steer) head |= kSteerFollows;
    if (c.pedal != last.pedal) head |= kPedalFollows;
    if (Buttons(c) != Buttons(last)) head |= kButtonsFollow;
    bytes.push_back(static_cast<char>(head));
    if (head & kSteerFollows) bytes.push_back(static_cast<char>(c.steer));
    if (head & kPedalFollows) bytes.push_back(static_cast<char>(c.pedal));
    if (head & kButtonsFollow) bytes.push_back(static_cast<char>(Buttons(c)));
    last = c;
    i += repeat + 1;
  }
  return bytes;
}

// False when the bytes end inside a record or hold a value out of range.
bool DecodeFrames(std::string_view bytes, std::vector<ReplayControls>& frames) {
  ReplayControls c;
  size_t at = 0;
  auto take = [&](int8_t& value) {
    if (at >= bytes.size()) return false;
    value = static_cast<int8_t>(bytes[at++]);
    // Axis values run from -127 to 127, so the one int8_t below that range, -128, marks bad data.
    return value >= -127;
  };
  while (at < bytes.size()) {
    const auto head = static_cast<uint8_t>(bytes[at++]);
    if ((head & kSteerFollows) && !take(c.steer)) return false;
    if ((head & kPedalFollows) && !take(c.pedal)) return false;
    if (head & kButtonsFollow) {
      int8_t buttons = 0;
      if (!take(buttons) || (buttons & ~kButtonBits) != 0) return false;
      c.handbrake = buttons & kHandbrakeBit;
      c.nitro = buttons & kNitroBit;
      c.restart = buttons & kRestartBit;
      c.pause = buttons & kPauseBit;
    }
    // The count leaves out the first frame, so a head with repeat 0 still yields one frame.
    frames.insert(frames.end(), (head & kRepeatMask) + 1u, c);
  }
  return true;
}

template <class T>
bool ParseNumber(const std::string& text, T& value) {
  // The whole text has to be the number: "12x" stops early and an empty text is an error, so a
  // missing field fails as well.
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

std::string Damaged(const std::string& why) {
  return "This replay is damaged or truncated (" + why + "); it does not play";
}

}  // namespace

int8_t ReplayControls::Quantise(float value) {
  // The clamp would let NaN through, and rounding NaN gives no dependable integer; infinities
  // count as no input too.
  if (!std::isfinite(value)) return 0;
  return static_cast<int8_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * kScale));
}

std::string EncodeReplay(const Replay& replay) {
  const std::string frames = EncodeFrames(replay.frames);
  char maxSeconds[32];
  // Nine significant digits are enough for a float to read back to exactly the same value.
  std::snprintf(maxSeconds, sizeof maxSeconds, "%.9g", replay.maxSeconds);
  std::ostringstream out;
  out << kMagic << "\nversion " << replay.version << "\nseed " << replay.seed << "\nmode "
      << replay.mode << "\nlevel " << (replay.level ? std::to_string(*replay.level) : "none")
      << "\nvehicle " << replay.vehicle << "\nmax-seconds " << maxSeconds << "\nhands "
      << (replay.hands == ReplayHands::Keyboard ? kKeyboardHands : kAutopilotHands) << "\nframes "
      << replay.frames.size() << "\nchecksum " << Checksum(frames) << "\n\n"
      << frames;
  return out.str();
}

bool WriteReplay(const std::filesystem::path& file, const Replay& replay) {
  // Binary mode keeps line-end translation from altering frame bytes, which would break the
  // checksum.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << EncodeReplay(replay);
  // Closing flushes what is still buffered, so a failed last write shows in the stream's state
  // before it is tested.
  out.close();
  if (out) return true;
  platform::log::Error("Cannot write the replay file " + file.string());
  return false;
}

ReplayReading DecodeReplay(const std::string& bytes, const std::string& version) {
  if (bytes.substr(0, bytes.find('\n')) != kMagic) {
    return {std::nullopt, "This is no replay of this game; it does not play"};
  }
  // The first blank line ends the header; later pairs of newlines can be frame bytes.
  const size_t bodyAt = bytes.find("\n\n");
  if (bodyAt == std::string::npos) return {std::nullopt, Damaged("its header is cut short")};
  std::istringstream header(bytes.substr(0, bodyAt + 1));
  std::string line;
  std::getline(header, line);
  std::map<std::string, std::string> fields;
  while (std::getline(header, line)) {
    const size_t space = line.find(' ');
    if (space != std::string::npos) fields[line.substr(0, space)] = line.substr(space + 1);
  }
  // Compared before the other fields are parsed, so a replay from another version gets this
  // message and not the one about damage.
  if (fields["version"] != version) {
    return {std::nullopt, "This replay was recorded by version " + fields["version"] +
                              " of the game, this is " + version + "; it does not play"};
  }
  Replay replay;
  replay.version = version;
  replay.mode = fields["mode"];
  size_t frames = 0;
  int32_t level = 0;
  const bool noLevel = fields["level"] == "none";
  if (!ParseNumber(fields["seed"], replay.seed) ||
      !ParseNumber(fields["vehicle"], replay.vehicle) ||
      !ParseNumber(fields["max-seconds"], replay.maxSeconds) ||
      !ParseNumber(fields["frames"], frames) || (!noLevel && !ParseNumber(fields["level"], level)))
    return {std::nullopt, Damaged("its header is incomplete")};
  if (!noLevel) replay.level = level;
  if (fields["hands"] == kKeyboardHands) {
    replay.hands = ReplayHands::Keyboard;
  } else if (fields["hands"] != kAutopilotHands) {
    return {std::nullopt, Damaged("its header names no hands")};
  }
  const std::string_view body = std::string_view(bytes).substr(bodyAt + 2);
  // The checksum comes first, so DecodeFrames runs only on bytes that match it; the count then has
  // to agree with the header.
  if (fields["checksum"] != Checksum(body) || !DecodeFrames(body, replay.frames) ||
      replay.frames.size() != frames) {
    return {std::nullopt, Damaged("its frames do not match the header")};
  }
  return {std::move(replay), {}};
}

ReplayReading ReadReplay(const std::filesystem::path& file, const std::string& version) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, "Cannot read the replay file " + file.string()};
  std::ostringstream bytes;
  // An empty file leaves the text empty, and DecodeReplay turns it down at the first line.
  bytes << in.rdbuf();
  return DecodeReplay(bytes.str(), version);
}

}  // namespace game::autoplay
