/*
 * Sets up a scene's sounds as listeners and components while the scene is built. Clicks go through
 * one caller component on the root of the screens; the background waits for an enable event and
 * looks up the sounds manager when that fires. The listeners test their component references
 * first.
 */
#include "scenes/SceneSounds.h"

#include <utility>

#include "core/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "world/BgAudiosPlayer.h"
#include "world/CustomEventsAndProperties.h"
#include "world/SoundManagerCaller.h"
#include "world/SoundsManager.h"

namespace game::scene {

void AddClickSounds(platform::GameObject& screens, const GameDataManager& catalogue) {
  platform::Ref<SoundManagerCaller> caller(&screens.AddComponent<SoundManagerCaller>());
  const std::shared_ptr<platform::AudioClip> click = catalogue.audioClipsData.uiClick;
  // Without a click clip the buttons get no listener, but the caller component is already on the
  // screens.
  if (!click) return;
  for (platform::Button* button : screens.GetComponentsInChildren<platform::Button>(true)) {
    button->onClick.AddListener([caller, click] {
      if (caller) caller->PlayOneShotAudioClip(click);
    });
  }
}

void AddBackgroundSounds(platform::Runtime& runtime, const GameDataManager& catalogue,
                         std::vector<std::shared_ptr<platform::AudioClip>> ambience) {
  platform::GameObject& object = runtime.CreateObject("BackgroundSounds");
  object.SetTag(tags::kBgSound);
  auto& music = object.AddComponent<platform::AudioSource>();
  // The source has no clip of its own here; BgAudiosPlayer below is given both the clips and the
  // source.
  music.playOnAwake = false;
  music.loop = true;
  auto& player = object.AddComponent<BgAudiosPlayer>();
  player.bgSoundsClips = catalogue.audioClipsData.backgroundClips;
  player.audio = &music;
  auto& start = object.AddComponent<CustomEventsAndProperties>();
  start.onEnableCallEvent = true;
  callingCustomEvents sounds;
  sounds.name = "StartBackgroundSounds";
  platform::Ref<platform::AudioSource> source(&music);
  sounds.callEvent.AddListener([source, ambience = std::move(ambience)] {
    SoundsManager* manager = SoundsManager::instance();
    // Without a manager the volume stays as it was and no ambience starts.
    if (manager == nullptr) return;
    if (source) source->SetVolume(manager->GetBGSoundVolume());
    if (!ambience.empty()) manager->PlayBackGroundAmbiences(ambience);
  });
  start.customEvent.push_back(std::move(sounds));
}

}  // namespace game::scene
