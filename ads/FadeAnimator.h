#pragma once
// The start pictures' animator: the trigger "fadeout" lifts the dark off the
// picture (it comes into view), "fadein" lays the dark over it again. Each
// runs for `seconds` of scaled game time on the object's image.

#include <string_view>

#include "platform/core/Component.h"

namespace game {

class FadeAnimator : public platform::Component {
 public:
  static constexpr const char* kFadeIn = "fadein";
  static constexpr const char* kFadeOut = "fadeout";

  float seconds = 1.0f;

  void SetTrigger(std::string_view trigger);
  // 0 dark, 1 the picture in full.
  float shown() const { return shown_; }

  void OnActivated() override { Apply(); }
  void OnTick() override;

 private:
  void Apply();

  float shown_ = 0.0f;
  float target_ = 0.0f;
};

}  // namespace game
