#pragma once
// What the mission rules ask of the in-game screens, which sit above them:
// the status panels, what they display, the success and failure sequences,
// and the pictures the rules put up. The screens implement it and register
// when they are created; without screens the rules run on unseen.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Provided.h"
#include "missions/OnRaceVehicles.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"

namespace game {

class MissionsManager;

class MissionScreens : public Provided<MissionScreens> {
 public:
  // The racers' mood faces.
  enum class Mood { Tease, Sad, Aggressive };
  // The multiplier pickups' notices and their sparkle.
  enum class PickupNotice { Coins2x, Coins4x, Coins6x, Coins8x, Coins10x, Sparkle };
  // The failure text of an arrest, which raised its own events already.
  static constexpr const char* kBustedText = "已被摧毁";

  virtual void EnableDisableCopStatusPanel(bool state) = 0;
  virtual void EnableDisableRaceStatusPanel(bool state) = 0;
  virtual void EnableDisableCheckpointsPanel(bool state) = 0;
  virtual void AssignMissionNameInMissionPanel(const std::string& name_) = 0;
  // Collected of required.
  virtual void UpdateCheckpointsStatus(const MissionsManager& missionScript) = 0;
  // Police vehicles destroyed since the chase's total was taken, also shown.
  virtual int32_t UpdateDestroyedCopCars() = 0;
  virtual int32_t TotalCopCars() const = 0;
  virtual void UpDatePlayerPositionInRace(int32_t number) = 0;
  virtual void UpdateRaceStatus(const std::vector<OnRaceVehicles>& onRaceVehicles) = 0;
  // The police bars, from 0 to PoliceChase::kMeterMax.
  virtual void ShowCopBars(float copVision, float copEvade) = 0;
  // Pays the reward and opens the success panel `delay` seconds of game time later.
  virtual void ActiveSuccesPanel(float delay) = 0;
  virtual void ActiveFailPanel(const std::string& text_) = 0;
  // The start countdown's images, shown one a second.
  virtual std::vector<platform::Ref<platform::Image>> CountdownImages() const = 0;
  virtual const std::vector<std::shared_ptr<platform::Texture>>& MoodFaces(Mood mood) const = 0;
  virtual void ShowPickupNotice(PickupNotice notice, bool shown) = 0;
  // The nitro gauge, from 0 (empty) to 1 (full).
  virtual void ShowNitro(float fillAmount) = 0;

 protected:
  ~MissionScreens() = default;
};

}  // namespace game
