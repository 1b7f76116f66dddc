#include "ads/GlobleEvents.h"

namespace game {

platform::Ref<GlobleEvents> GlobleEvents::instance_;

void GlobleEvents::OnFirstTick() {
  instance_ = this;
  // Mission code invokes this list at every race finish; scene data may leave it out.
  if (!globleEventsData.onCompleteRaceMissions.IsSet()) {
    globleEventsData.onCompleteRaceMissions = platform::SceneEvent<>();
  }
}

void GlobleEvents::OnActivated() {
  if (globleEventsData.onEnable.IsSet()) globleEventsData.onEnable.Invoke();
}

void GlobleEvents::OnDestroyed() {
  if (instance_ == this) instance_.reset();
}

void InvokeGlobal(platform::SceneEvent<> GlobleEventsData::*list) {
  GlobleEvents* events = GlobleEvents::instance();
  if (events == nullptr) return;
  const platform::SceneEvent<>& event = events->globleEventsData.*list;
  if (event.IsSet()) event.Invoke();
}

}  // namespace game
