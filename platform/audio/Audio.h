#pragma once
// The audio mixer: advances every playing source on real time, so pausing
// the game through the time scale does not hold sounds, and hands the device
// what plays once per frame. The game pauses all audio with PauseAll (every
// sound holds where it is, but a source set to ignore the pause plays on)
// and continues it with ResumeAll.
//
// Frame steps: sources advance at the start of the frame by the real time
// since the last one; the device mixes after LateTick, so a sound started
// during a frame is heard from its start.
//
// Two buses carry their own volume: effects, and music and ambience. A
// source goes on the music bus when its `bus` says so or its object carries
// the music tag (the game's background sounds are tagged).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMix.h"
#include "platform/core/RuntimeModule.h"

namespace platform {

class AudioListener;
class AudioSource;
class Runtime;

class Audio : public RuntimeModule {
 public:
  // Without a device sound goes to a NullAudioDevice. Add the module before
  // the scene objects: sources and listeners join it when they activate.
  explicit Audio(Runtime& runtime, std::unique_ptr<AudioDevice> device = nullptr);

  void PauseAll() { paused_ = true; }
  void ResumeAll() { paused_ = false; }
  bool isPaused() const { return paused_; }
  float volume() const { return volume_; }
  void SetVolume(float volume);  // listener-wide, clamped to [0, 1]
  float busVolume(AudioBus bus) const { return busVolumes_[static_cast<int>(bus)]; }
  void SetBusVolume(AudioBus bus, float volume);  // clamped to [0, 1]
  const std::string& musicTag() const { return musicTag_; }
  void SetMusicTag(std::string tag) { musicTag_ = std::move(tag); }

  AudioDevice& device() const { return *device_; }
  // From the next frame on, sound goes to `device` (null: nowhere).
  void SetDevice(std::unique_ptr<AudioDevice> device);

  void FrameStarted() override;
  void Draw() override;

 private:
  friend class AudioListener;
  friend class AudioSource;

  void Attach(AudioSource& source) { sources_.push_back(&source); }
  void Detach(AudioSource& source);
  void Attach(AudioListener& listener) { listeners_.push_back(&listener); }
  void Detach(AudioListener& listener);
  uint64_t NewVoiceId() { return ++lastVoiceId_; }

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> device_;
  // Active sources and listeners in the order they activated; each leaves
  // when it deactivates, which it does before it is destroyed.
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  AudioMix mix_;  // reused every frame
  float volume_ = 1.0f;
  std::array<float, kAudioBusCount> busVolumes_{1.0f, 1.0f};
  std::string musicTag_;
  bool paused_ = false;
  uint64_t lastVoiceId_ = 0;
};

}  // namespace platform
