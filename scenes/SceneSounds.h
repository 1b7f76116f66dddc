#pragma once
// The sounds of a scene, as its data sets them: a click on every button of
// its screens, and its background: music (one of the catalogue's background
// clips, chosen at random) and ambience loops, both at the stored background
// volume from the scene's first frame. Built in the active scene inside its
// build scope.

#include <memory>
#include <vector>

#include "core/GameDataManager.h"
#include "platform/audio/AudioClip.h"

namespace platform {
class GameObject;
class Runtime;
}  // namespace platform

namespace game::scene {

// Every button under `screens` as built so far clicks through a sound manager caller on it.
void AddClickSounds(platform::GameObject& screens, const GameDataManager& catalogue);
void AddBackgroundSounds(platform::Runtime& runtime, const GameDataManager& catalogue,
                         std::vector<std::shared_ptr<platform::AudioClip>> ambience);

}  // namespace game::scene
