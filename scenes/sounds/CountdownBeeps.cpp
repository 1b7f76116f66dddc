/*
 * Turns changes in the mission's countdown images into one-shot beeps. OnCreated fetches the clip
 * and sets up the speaker; OnLateTick then compares the image active now with the one remembered
 * in shown_, and stays silent while they match.
 */
#include "scenes/sounds/CountdownBeeps.h"

#include <vector>

#include "missions/MissionScreens.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "scenes/sounds/GameSounds.h"

namespace game {
namespace {

// The count whose image shows, -1 when none does.
int ShownCount() {
  MissionScreens* screens = MissionScreens::current();
  if (screens == nullptr) return -1;
  const std::vector<platform::Ref<platform::Image>> images = screens->CountdownImages();
  for (size_t i = 0; i < images.size(); ++i) {
    if (images[i] && images[i]->gameObject().activeSelf()) return static_cast<int>(i);
  }
  return -1;
}

int CountCount() {
  MissionScreens* screens = MissionScreens::current();
  return screens != nullptr ? static_cast<int>(screens->CountdownImages().size()) : 0;
}

}  // namespace

void CountdownBeeps::OnCreated() {
  if (const SoundsData* sounds = GameSounds::In(runtime())) beep = sounds->countdownBeep;
  speaker = &gameObject().AddComponent<platform::AudioSource>();
  speaker->playOnAwake = false;
}

void CountdownBeeps::OnLateTick() {
  const int shown = ShownCount();
  if (shown == shown_) return;
  // With three images, going from 2 to none is the start, while 0 to none is a count cut short and
  // stays silent.
  const bool went = shown < 0 && shown_ >= 0 && shown_ == CountCount() - 1;
  shown_ = shown;
  if (!speaker || !beep) return;
  if (shown >= 0) {
    // Set before each beep, as the speaker keeps the raised pitch of the last start.
    speaker->SetPitch(1.0f);
    speaker->PlayOneShot(beep);
  } else if (went) {
    speaker->SetPitch(kGoPitch);
    speaker->PlayOneShot(beep);
  }
}

}  // namespace game
