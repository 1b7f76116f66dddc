// The devices behind the Audio module: the WAV file renders exactly each
// frame's time of sound and says why a file cannot be written; SDL's device
// opens on its dummy driver and mixes on its own thread; sources reach the
// music bus by their bus or the music tag; clips are made on first use.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/WavAudioDevice.h"
#include "tests/platform/audio/MixSignals.h"
#include "tests/support/Harness.h"
#include "tests/support/TempDir.h"

namespace {

using platform::Audio;
using platform::AudioBus;
using platform::AudioMix;
using platform::AudioSource;
using platform::AudioVoice;

// Sends known sine waves through the audio devices and measures what comes out. For WAV output the
// sound is mixed into a file in a temporary folder, the device is let go, and the bytes are read
// back and compared with exact counts and peaks. ModuleMix takes the same route for the whole
// module, from sources through buses to the file, while the SDL test only asks whether frames get
// filled.
std::vector<char> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a number of up to four bytes stored lowest byte first, starting from its last byte. The
// bytes 44 AC 00 00 (hex) give AC44, which is 44100. The cast to uint8_t keeps bytes of 80 hex and
// above from being sign-extended. The range must lie within the bytes.
uint32_t Little(const std::vector<char>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

TEST(WavAudioDevice, WritesExactlyEachFramesTimeOfSoundAsSixteenBitStereo) {
  testing_support::TempDir dir;
  const std::filesystem::path file = dir.path() / "mix.wav";
  // Kept outside the block, because the device must be gone before the file is read.
  int64_t frames = 0;
  {
    std::string failure;
    auto device = platform::WavAudioDevice::Open(file, failure);
    ASSERT_NE(device, nullptr) << failure;
    AudioMix mix;
    AudioVoice voice;
    voice.id = 1;
    voice.clip = testing_support::SineClip(441.0f, 0.5f, 1.0f);
    // Two seconds are mixed from a clip of one second, so it has to loop to keep the peak and the
    // length independent of each other.
    voice.loop = true;
    mix.voices.push_back(voice);
    for (int i = 0; i < 50; ++i) device->Mix(mix, 0.02f);         // 882 frames each
    for (int i = 0; i < 60; ++i) device->Mix(mix, 1.0f / 60.0f);  // 735 each
    device->Mix(mix, 0.0001f);                                    // 4.41: carried on
    device->Mix(mix, 0.0001f);
    frames = device->framesWritten();
  }
  // The two short calls cover 8.82 frames, of which 8 are written. The total is 44100 + 44100 + 8
  // = 88208.
  EXPECT_EQ(frames, 50 * 882 + 60 * 735 + 8);
  const std::vector<char> bytes = ReadFile(file);
  // A 44-byte header, then four bytes per frame: two channels of two bytes. It has to hold before
  // the fixed offsets below are read.
  ASSERT_EQ(bytes.size(), 44u + static_cast<size_t>(frames) * 4);
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(Little(bytes, 22, 2), 2u) << "channels";
  EXPECT_EQ(Little(bytes, 24, 4), 44100u);
  EXPECT_EQ(Little(bytes, 34, 2), 16u) << "bits";
  EXPECT_EQ(Little(bytes, 40, 4), frames * 4);
  int16_t peak = 0;
  for (size_t i = 44; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<int16_t>(Little(bytes, i, 2));
    peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(sample)));
  }
  // Half of full scale: 0.5 of 32767 is about 16383.
  EXPECT_NEAR(peak, 16383, 40);
}

TEST(WavAudioDevice, AFileThatCannotBeWrittenSaysWhy) {
  std::string failure;
  EXPECT_EQ(platform::WavAudioDevice::Open("/nonexistent-folder/mix.wav", failure), nullptr);
  EXPECT_FALSE(failure.empty());
}

TEST(SdlAudioDevice, OpensOnTheDummyDriverAndMixesOnItsThread) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string failure;
  // SDL picks its driver when its audio starts, so the variable has to be set before the device is
  // opened. No sound card is needed then.
  auto device = platform::SdlAudioDevice::Open(failure);
  ASSERT_NE(device, nullptr) << failure;
  AudioMix mix;
  AudioVoice voice;
  voice.id = 7;
  voice.clip = testing_support::SineClip(441.0f, 0.5f, 1.0f);
  voice.loop = true;
  mix.voices.push_back(voice);
  device->Mix(mix, 0.02f);
  // The dummy driver calls back on its own thread at the pace of a card.
  for (int i = 0; i < 500 && device->framesFilled() == 0; ++i) SDL_Delay(10);
  // The loop above gives up after 500 waits of 10 ms, so a device that never calls back fails here
  // after about 5 s instead of hanging.
  EXPECT_GT(device->framesFilled(), 0);
}

struct ModuleMix : ::testing::Test {
  ModuleMix() : audio(h.runtime.AddModule<Audio>(h.runtime)) {}

  // Renders one frame of the module's mix into a WAV and returns its peak per side.
  AudioSource& Source(const char* name, std::shared_ptr<platform::AudioClip> clip) {
    // The source is set to loop but not started; each test decides when to call Play.
    auto& source = h.Create(name).AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.loop = true;
    return source;
  }
  // Each call records into a new file through a new device, while the sources keep playing in the
  // module between calls.
  std::vector<int16_t> Render(int frames) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "mix.wav";
    std::string failure;
    audio.SetDevice(platform::WavAudioDevice::Open(file, failure));
    h.RunFrames(frames);
    // Lets go of the WAV device so that its file is finished before it is read.
    audio.SetDevice(nullptr);
    const std::vector<char> bytes = ReadFile(file);
    std::vector<int16_t> samples((bytes.size() - 44) / 2);
    // Samples follow the 44-byte header, left and right in turn. They are copied as stored, lowest
    // byte first, which suits a little-endian host.
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
  }
  static int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    // Widened before abs, since 32768, the size of the lowest sample, does not fit into 16 bits.
    for (const int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
  }

  testing_support::Harness h;
  Audio& audio;
};

TEST_F(ModuleMix, SourcesReachTheMusicBusByTheirBusOrTheMusicTag) {
  h.runtime.tags().Add("BgSound");
  audio.SetMusicTag("BgSound");
  audio.SetBusVolume(AudioBus::Music, 0.0f);
  AudioSource& effect = Source("Horn", testing_support::SineClip(441.0f, 0.5f, 1.0f));
  AudioSource& music = Source("Song", testing_support::SineClip(441.0f, 0.5f, 1.0f));
  AudioSource& ambience = Source("Town", testing_support::SineClip(441.0f, 0.5f, 1.0f));
  music.bus = AudioBus::Music;
  // Town's own bus is left alone, so only the tag can bring it to the music bus.
  ambience.gameObject().SetTag("BgSound");
  music.Play();
  ambience.Play();
  EXPECT_EQ(Peak(Render(5)), 0) << "both are on the silenced music bus";
  effect.Play();
  // Only Horn is heard, at half of full scale, while the other two play on silently.
  EXPECT_NEAR(Peak(Render(5)), 16383, 40);
  audio.SetBusVolume(AudioBus::Effects, 0.0f);
  audio.SetBusVolume(AudioBus::Music, 0.5f);
  effect.Stop();
  // Each source peaks at 0.5 x 0.5 = 0.25. They started together with the same wave, so they add
  // up to 0.5 again. With the effects bus at zero, this also shows that Town is not on it.
  EXPECT_NEAR(Peak(Render(5)), 16383, 80) << "two sources at half";
}

TEST_F(ModuleMix, PauseAllSilencesTheStreamAndAClipIsMadeOnFirstUse) {
  auto clip = std::make_shared<platform::AudioClip>("made", 1.0f, 44100, 1);
  int made = 0;
  // The clip starts without samples, and the counter shows how often the recipe is called.
  clip->recipe = [&made](const platform::AudioClip& c) {
    ++made;
    return testing_support::SineClip(441.0f, 0.5f, c.length)->samples;
  };
  AudioSource& source = Source("Made", clip);
  source.Play();
  EXPECT_TRUE(clip->samples.empty()) << "the null device needs no samples";
  EXPECT_NEAR(Peak(Render(5)), 16383, 40);
  Render(1);
  // Two recordings through two devices called the recipe once, so the samples stay with the clip.
  EXPECT_EQ(made, 1);
  audio.PauseAll();
  Render(1);  // fades out
  EXPECT_EQ(Peak(Render(5)), 0);
}

}  // namespace
