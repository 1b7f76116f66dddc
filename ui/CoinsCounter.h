#pragma once
// The cash counter of the daily bonus panel: counts its shown value up to a new target with a
// looping counting sound, and pays the amount into the stored "Cash" at once (the counting is
// only the show).

#include <cstdint>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace game {

class CoinsCounter : public platform::Component {
 public:
  platform::Ref<platform::Text> counterText;           // shows the counted value; optional
  platform::Ref<platform::AudioSource> countingSound;  // looped while counting; optional
  float shownValue = 0.0f;
  float targetValue = 0.0f;
  float countingSpeed = 0.0f;  // per second of game time

  // Counts `value` more at 0.75 x value a second and writes it to the stored "Cash" directly,
  // not through the session manager.
  void IncreaseCoins(int32_t value);

  void OnTick() override;

 private:
  void ShowValue();
};

}  // namespace game
