#pragma once
// The overlay's pictures, painted in code: the racers' mood faces and the
// multiplier pickups' notices (a coin beside its multiplier) and sparkle.
// Each is painted the first time it is asked for and shared from then on, so
// reloading the scene paints nothing again.

#include <memory>

#include "missions/MissionScreens.h"
#include "platform/render/Texture.h"

namespace game::scene {

inline constexpr int kFaceVariants = 3;

// `variant` from 0 to kFaceVariants - 1 (others wrap round); each mood's
// variants differ a little.
std::shared_ptr<platform::Texture> MoodFace(MissionScreens::Mood mood, int variant);
// A coin and "<multiplier>x" on a dark card.
std::shared_ptr<platform::Texture> CoinNotice(int multiplier);
// Stars on a clear ground, laid over a notice; more for a bigger multiplier.
std::shared_ptr<platform::Texture> Sparkle(int multiplier);

}  // namespace game::scene
