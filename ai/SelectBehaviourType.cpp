#include "ai/SelectBehaviourType.h"

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/tasks/Waits.h"

namespace game {

SelectBehaviourType::SelectBehaviourType() {
  if (platform::Runtime* runtime = platform::Runtime::CurrentOrNull()) {
    runtime->StartDetached(AssignListInstance());
  }
}

platform::ResumableTask<> SelectBehaviourType::AssignListInstance() {
  // Nobody waits for this task: it must notice when its object is gone.
  const platform::Ref<SelectBehaviourType> self = this;
  // Scene data sets the list once the object exists, so the list is read
  // from the next frame on.
  co_await platform::NextFrame();
  if (!self) co_return;
  if (vehicleConfiguration.size() > static_cast<size_t>(kVdcBehaviourCount)) {
    vehicleConfiguration = std::vector<std::optional<VehicleConfiguration>>(kVdcBehaviourCount);
  }
  // The size is read again each step: scene code may change the list meanwhile.
  for (size_t i = 0; i < vehicleConfiguration.size(); ++i) {
    if (!vehicleConfiguration[i]) vehicleConfiguration[i] = VehicleConfiguration{};
    co_await platform::NextFrame();
    if (!self) co_return;
  }
  SetConfigrationSettings();
}

void SelectBehaviourType::SetConfigrationSettings() {
  for (size_t i = 0; i < vehicleConfiguration.size(); ++i) {
    const std::string_view name = platform::BehaviourPresetName(static_cast<int32_t>(i));
    if (vehicleConfiguration[i] && !name.empty()) vehicleConfiguration[i]->behaviorName = name;
  }
}

}  // namespace game
