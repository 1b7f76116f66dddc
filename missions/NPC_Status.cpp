#include "missions/NPC_Status.h"

#include "missions/ContentRequests.h"
#include "missions/PoliceChase.h"
#include "platform/log/Log.h"

namespace game {

void NPC_Status::OnFirstTick() {
  platform::Slider* slider = NPC_data.healthSlider.get();
  if (slider == nullptr) return;
  const float full = static_cast<float>(NPC_data.maxHealth);
  slider->SetMaxValue(full);  // the range first: the value is clamped to it
  slider->SetValue(full);
}

void NPC_Status::OnActivated() {
  events.onEnable.Invoke();
}

void NPC_Status::ApplyDamage() {
  platform::Slider* slider = NPC_data.healthSlider.get();
  if (slider == nullptr) return;
  if (!NPC_data.isDead) slider->SetValue(slider->value() - NPC_data.damage);
  if (slider->value() <= 0.0f && !NPC_data.isDead) {
    NPC_data.isDead = true;
    events.onDead.Invoke();
    platform::log::Info("Dead count");
    // The handlers may have released this vehicle, bar and all.
    if (!IsAlive()) return;
  }
  slider = NPC_data.healthSlider.get();
  if (slider == nullptr) return;
  // Each hit shows the bar for the full time again.
  slider->gameObject().SetActive(true);
  CancelInvoke("HideHealthSlider");
  InvokeLater("HideHealthSlider", kHealthShownSeconds, [this] {
    if (platform::Slider* bar = NPC_data.healthSlider.get()) bar->gameObject().SetActive(false);
  });
}

void NPC_Status::OnDeadReleaseCopVehihcle() {
  if (ContentRequests* content = ContentRequests::current()) {
    content->UnloadSelectedPoliceVehicle(&gameObject());
  }
}

void NPC_Status::OnDeadUpdateDestroyedCop() {
  PoliceChase::PoliceDestroyed();
}

}  // namespace game
