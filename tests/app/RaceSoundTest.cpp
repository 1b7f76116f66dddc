// The sound of the autopilot's race of seed 1, as --audio-out writes it: a
// stream that is not silent, in which the player's engine rises in pitch
// as its engine speeds up, and whose countdown beeps start when the counts
// show (a higher one on go). A view records, frame by frame, when each count
// showed and how fast the player's engine turned; the WAV is then measured.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include "app/autoplay/AutoplayRun.h"
#include "core/GameManager.h"
#include "core/SessionLookups.h"
#include "core/SpawnedRecords.h"
#include "missions/MissionScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "scenes/sounds/SoundSynth.h"
#include "scenes/vehicles/VehicleSounds.h"
#include "tests/support/TempDir.h"

namespace {

namespace autoplay = game::autoplay;

constexpr double kRate = 44100.0;

struct FrameRecord {
  double start = 0.0;  // s of sound before this frame's
  double length = 0.0;
  int count = -1;      // the countdown image shown after the frame, -1 none
  float pitch = 0.0f;  // the player's engine pitch
};

// Runs the frames as a headless run does, noting what each did.
class RecordingView : public autoplay::RunView {
 public:
  void Attach(platform::Runtime&) override {}
  bool Frame(platform::Runtime& runtime, float dt) override {
    runtime.Frame(dt);
    FrameRecord record;
    record.start = played_;
    record.length = runtime.clock().unscaledDeltaTime;
    played_ += record.length;
    if (game::MissionScreens* screens = game::MissionScreens::current()) {
      const auto images = screens->CountdownImages();
      for (size_t i = 0; i < images.size(); ++i) {
        if (images[i] && images[i]->gameObject().activeSelf()) record.count = static_cast<int>(i);
      }
    }
    if (platform::GameObject* car = game::PlayerVehicleObject()) {
      if (auto* sounds = car->GetComponent<game::VehicleSounds>())
        record.pitch = sounds->EnginePitch();
    }
    frames.push_back(record);
    return true;
  }
  bool KeepShowing() const override { return false; }
  void Detach() override {}

  std::vector<FrameRecord> frames;

 private:
  double played_ = 0.0;
};

std::vector<float> ReadMono(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
  std::vector<float> mono;
  for (size_t i = 44; i + 3 < bytes.size(); i += 4) {
    int16_t left = 0;
    int16_t right = 0;
    std::memcpy(&left, bytes.data() + i, 2);
    std::memcpy(&right, bytes.data() + i + 2, 2);
    mono.push_back((left + right) / 65536.0f);
  }
  return mono;
}

// The strength of `hertz` over samples [from, to) (a single DFT bin, windowed).
double Strength(const std::vector<float>& s, size_t from, size_t to, double hertz) {
  const double n = static_cast<double>(to - from);
  const std::complex<double> turn = std::polar(1.0, 2.0 * std::numbers::pi * hertz / kRate);
  const std::complex<double> windowTurn = std::polar(1.0, 2.0 * std::numbers::pi / n);
  std::complex<double> phase = 1.0;
  std::complex<double> window = 1.0;
  std::complex<double> sum = 0.0;
  for (size_t i = from; i < to; ++i) {
    sum += static_cast<double>(s[i]) * (0.5 - 0.5 * window.real()) * phase;
    phase *= turn;
    window *= windowTurn;
  }
  return std::abs(sum) / n;
}

// The strongest frequency from `low` to `high` Hz, in 1 Hz steps.
double Peak(const std::vector<float>& s, size_t from, size_t to, double low, double high) {
  double best = low;
  double strongest = -1.0;
  for (double f = low; f <= high; f += 1.0) {
    const double strength = Strength(s, from, to, f);
    if (strength > strongest) {
      strongest = strength;
      best = f;
    }
  }
  return best;
}

size_t Sample(double seconds) {
  return static_cast<size_t>(std::max(seconds, 0.0) * kRate);
}

double Rms(const std::vector<float>& s, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i) sum += s[i] * s[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

struct RaceSound : ::testing::Test {
  static void SetUpTestSuite() {
    testing_support::TempDir dir;
    autoplay::AutoplayOptions options;
    options.mode = autoplay::PlayMode::Race;
    options.seed = 1;
    options.maxSeconds = 30.0f;
    options.dataDirectory = dir.path();
    options.audioOut = dir / "a.wav";
    view = new RecordingView();
    options.view = view;
    autoplay::RunAutoplay(options, autoplay::ReadPlayableContent());
    sound = new std::vector<float>(ReadMono(options.audioOut));
  }
  static void TearDownTestSuite() {
    delete view;
    delete sound;
  }

  static RecordingView* view;
  static std::vector<float>* sound;
};

RecordingView* RaceSound::view = nullptr;
std::vector<float>* RaceSound::sound = nullptr;

TEST_F(RaceSound, TheStreamIsTheRunsGameTimeAndNotSilent) {
  ASSERT_FALSE(view->frames.empty());
  const FrameRecord& last = view->frames.back();
  EXPECT_NEAR(static_cast<double>(sound->size()), (last.start + last.length) * kRate, 2.0);
  EXPECT_GT(Rms(*sound, 0, sound->size()), 0.01);
  for (double t = 0.0; t + 1.0 < last.start; t += 1.0) {
    EXPECT_GT(Rms(*sound, Sample(t), Sample(t + 1.0)), 0.002) << "silent at " << t << " s";
  }
}

// The first time from `from` s on at which `hertz` reaches half its strongest
// in [from, to), in 10 ms windows 2 ms apart.
double Onset(const std::vector<float>& s, double hertz, double searchFrom, double to) {
  const double from = std::max(searchFrom, 0.0);
  constexpr double kWindow = 0.01;
  constexpr double kHop = 0.002;
  std::vector<double> strengths;
  for (double t = from; t + kWindow <= to; t += kHop) {
    strengths.push_back(Strength(s, Sample(t), Sample(t + kWindow), hertz));
  }
  const double strongest = *std::max_element(strengths.begin(), strengths.end());
  for (size_t i = 0; i < strengths.size(); ++i) {
    if (strengths[i] >= 0.5 * strongest)
      return from + kWindow * 0.5 + kHop * static_cast<double>(i);
  }
  return to;
}

// When each count showed and when the last one went (go), as the frames say.
struct Countdown {
  std::vector<double> counts;
  double go = -1.0;
};

Countdown CountdownOf(const std::vector<FrameRecord>& frames) {
  Countdown countdown;
  int shown = -1;
  for (const FrameRecord& frame : frames) {
    if (frame.count == shown) continue;
    if (frame.count >= 0) countdown.counts.push_back(frame.start);
    if (frame.count < 0 && countdown.go < 0.0) countdown.go = frame.start;
    shown = frame.count;
  }
  return countdown;
}

TEST_F(RaceSound, EveryCountBeepsWhenItShowsAndGoBeepsHigher) {
  const Countdown countdown = CountdownOf(view->frames);
  ASSERT_EQ(countdown.counts.size(), 3u) << "3, 2, 1";
  ASSERT_GT(countdown.go, countdown.counts.back());
  const double beep = game::synth::kBeepHertz;
  for (const double shown : countdown.counts) {
    EXPECT_NEAR(Onset(*sound, beep, shown - 0.4, shown + 0.4), shown, 0.02);
  }
  const double go = countdown.go;
  EXPECT_NEAR(Onset(*sound, 2.0 * beep, go - 0.4, go + 0.4), go, 0.02);
  const size_t from = Sample(go + 0.02);
  const size_t to = Sample(go + 0.12);
  EXPECT_GT(Strength(*sound, from, to, 2.0 * beep), 3.0 * Strength(*sound, from, to, beep))
      << "the go is an octave up";
  EXPECT_GT(Strength(*sound, Sample(countdown.counts[0] + 0.02), Sample(countdown.counts[0] + 0.12),
                     beep),
            10.0 * Strength(*sound, Sample(countdown.counts[0] - 0.2),
                            Sample(countdown.counts[0] - 0.1), beep))
      << "nothing at the beep's note before it";
}

// The engine note of the player's car in the run: its pitch times the loop's note.
double ExpectedEngineHertz(const FrameRecord& frame) {
  return frame.pitch * game::synth::kEngineHertz;
}

TEST_F(RaceSound, TheEnginesPitchRisesAsThePlayersCarAccelerates) {
  const std::vector<FrameRecord>& frames = view->frames;
  const double go = CountdownOf(frames).go;
  size_t first = 0;
  while (first < frames.size() && frames[first].start < go) ++first;
  // First gear: from the go until the engine note first falls (the shift).
  size_t shift = first + 1;
  while (shift + 1 < frames.size() && frames[shift + 1].pitch >= frames[shift].pitch) ++shift;
  ASSERT_GT(frames[shift].start - go, 1.0) << "a second or more in first gear";
  constexpr double kWindow = 0.2;
  const auto measured = [&](size_t frame) {
    return Peak(*sound, Sample(frames[frame].start), Sample(frames[frame].start + kWindow), 25,
                200);
  };
  const size_t last = shift - 10;  // the window ends before the shift
  EXPECT_GT(measured(last), 2.0 * measured(first)) << "first gear winds the engine up";

  // And it follows the engine through the gears.
  int windows = 0;
  int followed = 0;
  for (size_t i = first; i + 10 < frames.size() && frames[i].start < go + 15.0; i += 10) {
    const double expected = ExpectedEngineHertz(frames[i + 5]);  // the window's middle
    ++windows;
    if (std::fabs(measured(i) - expected) <= 0.12 * expected) ++followed;
  }
  EXPECT_GE(followed, windows * 7 / 10) << followed << " of " << windows << " windows";
}

// A chase: the police cars' sirens sound once they are let go, never before.
class SirenView : public autoplay::RunView {
 public:
  void Attach(platform::Runtime&) override {}
  bool Frame(platform::Runtime& runtime, float dt) override {
    runtime.Frame(dt);
    const game::GameManager* session = game::GameManager::instance();
    if (session == nullptr) return true;
    for (const auto& cop : session->copVehicles) {
      if (!cop || !cop->copVehicle) continue;
      const auto* sounds = cop->copVehicle->GetComponent<game::VehicleSounds>();
      const auto* car = cop->copVehicle->GetComponent<platform::VehicleController>();
      if (sounds == nullptr || car == nullptr || !sounds->siren) continue;
      const bool sounding = sounds->siren->isPlaying();
      if (car->acceptsInput) {
        ++released;
        if (sounding) ++sirens;
      } else if (sounding) {
        ++heldSirens;
      }
    }
    return true;
  }
  bool KeepShowing() const override { return false; }
  void Detach() override {}

  int released = 0;  // frames of a released police car
  int sirens = 0;    // of those, with its siren sounding
  int heldSirens = 0;
};

TEST(ChaseSound, PoliceSirensSoundOnceTheCarsAreLetGo) {
  testing_support::TempDir dir;
  autoplay::AutoplayOptions options;
  options.mode = autoplay::PlayMode::Chase;
  options.seed = 1;
  options.maxSeconds = 10.0f;
  options.dataDirectory = dir.path();
  SirenView view;
  options.view = &view;
  autoplay::RunAutoplay(options, autoplay::ReadPlayableContent());
  EXPECT_GT(view.released, 100);
  EXPECT_EQ(view.sirens, view.released);
  EXPECT_EQ(view.heldSirens, 0) << "silent through the countdown";
}

}  // namespace
