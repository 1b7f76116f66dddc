/*
 * Plays one-shots, background ambience and one looped sound through sources it creates itself.
 * One-shots and ambience share shortClipSource: FindSource hands out an idle entry or makes one,
 * while a tag marks the ambience entries so that they can be resumed and stopped as a group. The
 * looped sound has its own object outside the pool. Pool entries are references that can go empty,
 * so they are checked before use. Volumes live in the save store, and the background one is read
 * when ambience starts.
 */
#include "world/SoundsManager.h"

#include <utility>

#include "core/GameTags.h"
#include "core/SaveKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/save/SaveStore.h"

namespace game {
namespace {

using platform::AudioClip;
using platform::AudioRolloffMode;
using platform::AudioSource;
using platform::Vec3;

constexpr float kFlatMaxDistance = 500.0f;
constexpr float kPositionalBlend = 0.988f;
constexpr float kNearbyMaxDistance = 100.0f;

void SetPositional(AudioSource& source, float maxDistance) {
  source.SetSpatialBlend(kPositionalBlend);
  source.maxDistance = maxDistance;
  source.rolloffMode = AudioRolloffMode::Custom;
  source.ignoreListenerPause = false;
}

// The first source of an empty pool is expected and goes unlogged.
void LogIfNew(bool created, bool poolWasUsed) {
  if (created && poolWasUsed) platform::log::Info("Created New source");
}

// A player's own 0 (music off) is kept; only a value no slider gives starts afresh.
bool NeedsStartingVolume(const platform::SaveStore& save) {
  const float stored = save.GetFloat(savekeys::kBgSoundVolume);
  // Written as a negated >= so that NaN, which fails every ordered comparison, counts as unusable
  // along with negative values.
  return !save.HasKey(savekeys::kBgSoundVolume) || !(stored >= 0.0f);
}

}  // namespace

platform::Ref<SoundsManager> SoundsManager::_instance;

SoundsManager* SoundsManager::instance() {
  if (!_instance) {
    platform::Runtime* runtime = platform::Runtime::CurrentOrNull();
    if (runtime != nullptr && runtime->isPlaying()) {
      runtime->CreateObject("SoundManager").AddComponent<SoundsManager>();
    }
  }
  // Reads the slot again because OnCreated is what registers the new manager.
  return _instance.get();
}

void SoundsManager::OnCreated() {
  // Runs before the duplicate check, so a later manager also repairs a missing volume.
  if (NeedsStartingVolume(runtime().save())) SetBGSoundVolume(kStartingBgSoundVolume);
  if (_instance) return;  // a later manager is left alone, neither registered nor destroyed
  _instance = this;
  runtime().DontDestroyOnLoad(gameObject());
}

void SoundsManager::OnDestroyed() {
  if (_instance == this) _instance.reset();
}

AudioSource& SoundsManager::NewSource() const {
  return runtime().CreateObject(kSourceName).AddComponent<AudioSource>();
}

// The first free source from the front; a dead entry is replaced where it stands,
// and a pool that is all busy grows by one.
SoundsManager::Found SoundsManager::FindSource() {
  if (shortClipSource.empty()) {
    shortClipSource.emplace_back(&NewSource());
    return {shortClipSource.back().get(), true, false};
  }
  for (size_t i = 0;; ++i) {
    bool created = false;
    if (!shortClipSource[i]) {
      shortClipSource[i] = &NewSource();
      created = true;
    }
    if (!shortClipSource[i]->isPlaying()) return {shortClipSource[i].get(), created, true};
    if (i + 1 == shortClipSource.size()) {
      shortClipSource.emplace_back(&NewSource());
      return {shortClipSource.back().get(), true, true};
    }
  }
}

void SoundsManager::PlayOneShotClip(std::shared_ptr<AudioClip> clip) {
  AudioSource& source = *FindSource().source;
  // Sets every property again, since a reused source may still carry the position, blend and
  // rolloff of a positional sound.
  source.transform().SetPosition(Vec3(0.0f));
  source.SetSpatialBlend(0.0f);
  source.maxDistance = kFlatMaxDistance;
  source.rolloffMode = AudioRolloffMode::Logarithmic;
  source.ignoreListenerPause = true;
  source.PlayOneShot(std::move(clip));
}

void SoundsManager::PlayOneShotClip(const Vec3& audioEventPosition, std::shared_ptr<AudioClip> clip,
                                    float distance) {
  const Found found = FindSource();
  LogIfNew(found.created, found.poolWasUsed);
  AudioSource& source = *found.source;
  source.transform().SetPosition(audioEventPosition);
  // Copied here because the clip is moved away in the last call.
  source.clip = clip;
  SetPositional(source, distance);
  source.PlayOneShot(std::move(clip));
}

void SoundsManager::PlayOneShotClip(const Vec3& audioEventPosition,
                                    std::shared_ptr<AudioClip> clip) {
  const Found found = FindSource();
  LogIfNew(found.created, found.poolWasUsed);
  AudioSource& source = *found.source;
  source.transform().SetPosition(audioEventPosition);
  source.PlayOneShot(std::move(clip));
  if (found.created) SetPositional(source, kNearbyMaxDistance);
}

void SoundsManager::PlayOrStoploopedSound(const Vec3& audioEventPosition,
                                          std::shared_ptr<AudioClip> clip, bool state,
                                          float volume_) {
  if (!state) {
    // Ending the sound destroys its whole object, so the next start builds a new one. Stopping
    // when nothing is looping does nothing.
    if (loopedAudioSource) runtime().Destroy(loopedAudioSource.get());
    loopedAudioSource.reset();
    return;
  }
  if (!loopedAudioSource) loopedAudioSource = &runtime().CreateObject(kSourceName);
  loopedAudioSource->transform().SetPosition(audioEventPosition);
  loopedAudioSource->AddComponent<AudioSource>();
  AudioSource& source = *loopedAudioSource->GetComponent<AudioSource>();
  source.SetVolume(volume_);
  source.clip = std::move(clip);
  source.loop = true;
  source.Play();
}

// Judges the whole pool by its first entry. An empty pool doesn't count as ended.
bool SoundsManager::PoolEnded() const {
  return !shortClipSource.empty() && !shortClipSource.front();
}

void SoundsManager::PlayBackGroundAmbiences(const std::vector<std::shared_ptr<AudioClip>>& clips) {
  // Must come before the test below: dead entries would make the pool look in use, and no ambience
  // would start.
  if (PoolEnded()) shortClipSource.clear();
  // A pool in use starts nothing: it resumes the ambience it has, if any.
  if (!shortClipSource.empty()) {
    for (const auto& source : shortClipSource) {
      // The tag keeps idle one-shot sources from being started here. The clips passed in aren't
      // used on this path.
      if (source && source->gameObject().CompareTag(tags::kBgSound) && !source->isPlaying()) {
        source->Play();
      }
    }
    return;
  }
  // One source per clip is made first, so in the loop below clip i finds its source at index i:
  // three clips take entries 0 to 2. Only a missing or busy entry adds another source.
  for (size_t i = 0; i < clips.size(); ++i) {
    AudioSource& source = NewSource();
    source.gameObject().SetTag(tags::kBgSound);
    shortClipSource.emplace_back(&source);
  }
  for (size_t i = 0; i < clips.size(); ++i) {
    AudioSource* source = i < shortClipSource.size() ? shortClipSource[i].get() : nullptr;
    const bool free = source != nullptr && !source->isPlaying();
    if (free) {
      platform::log::Info("Audio Should Play");
    } else {
      platform::log::Info("BG_AudioSource");
      source = &NewSource();
      shortClipSource.emplace_back(source);
    }
    source->gameObject().SetTag(tags::kBgSound);
    source->clip = clips[i];
    source->loop = true;
    // Read once per start. SetBGSoundVolume only writes the save, so ambience already playing
    // keeps its volume.
    source->SetVolume(GetBGSoundVolume());
    source->Play();
  }
}

void SoundsManager::StopBackGroundAmbiences() {
  if (shortClipSource.empty() || PoolEnded()) return;
  for (const auto& source : shortClipSource) {
    // Stopped sources stay in the pool with their tag and clip, which lets PlayBackGroundAmbiences
    // start them again.
    if (source && source->gameObject().CompareTag(tags::kBgSound)) source->Stop();
  }
}

void SoundsManager::SoundVolumeSlider(float volume) {
  // Only stored: no playback in this class reads this value.
  runtime().save().SetFloat(savekeys::kSoundVolume, volume);
}

float SoundsManager::GetBGSoundVolume() const {
  return runtime().save().GetFloat(savekeys::kBgSoundVolume);
}

void SoundsManager::SetBGSoundVolume(float volume) {
  runtime().save().SetFloat(savekeys::kBgSoundVolume, volume);
}

}  // namespace game
