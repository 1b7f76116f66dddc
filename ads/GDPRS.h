#pragma once
// The consent flow before ads start: asks the consent service whether the
// player must consent, shows its form when so, and starts the ad manager once
// ads may be requested. It sits on the ad manager's object and stays disabled
// until the device is first online; its first frame then runs the flow.
// The service answers on its own thread; the answers come back to the main
// thread before they touch the game.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/tasks/MainThreadQueue.h"

namespace platform::sdk {
class ConsentForm;
class ConsentSdk;
struct ConsentError;
}  // namespace platform::sdk

namespace game {

class GDPRS : public platform::Component {
 public:
  // The developers' test device, as the consent service hashes it.
  static constexpr const char* kTestDeviceHashedId = "8F3C2A9D41B7E6058C1D92F4A3B7E610";

  static GDPRS* instance() { return instance_.get(); }

  std::shared_ptr<platform::sdk::ConsentForm> _consentForm;
  bool addpermission = false;  // set once consent allows ads to be requested
  std::string testDeviceHashedId = kTestDeviceHashedId;
  // The ad manager's Init(), bound where the ad manager is built.
  std::function<void()> initAds;

  void LoadConsentForm();
  void askconsentagain();

  void OnCreated() override;
  void OnFirstTick() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  platform::sdk::ConsentSdk* Sdk() const;
  void RequestConsent();
  void Updated(const std::optional<platform::sdk::ConsentError>& error);
  void Dismissed(const std::optional<platform::sdk::ConsentError>& error);
  void FormLoaded(std::shared_ptr<platform::sdk::ConsentForm> form,
                  const std::optional<platform::sdk::ConsentError>& error);
  void FormDismissed(const std::optional<platform::sdk::ConsentError>& error);

  static platform::Ref<GDPRS> instance_;
  std::shared_ptr<platform::MainThreadQueue> work_ = std::make_shared<platform::MainThreadQueue>();
};

}  // namespace game
