#pragma once
// Puts the consent service's forms in front of the player: the service asks
// (on its own thread) and the panel opens on the next frame with the form's
// texts; the player's button is the answer the service waits for. One form at
// a time; a panel that goes away answers "close" for a form still open, so
// the service is never left waiting.

#include <memory>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/consent/ConsentTypes.h"
#include "platform/tasks/MainThreadQueue.h"
#include "platform/ui/Text.h"

namespace game {

class ConsentFormPanel : public platform::Component {
 public:
  static constexpr const char* kConsentTitle = "个性化广告许可";
  static constexpr const char* kConsentBody =
      "我们和合作伙伴会使用您的设备信息来展示更符合您兴趣的广告。您可以随时在菜单的隐私设置中更改选"
      "择。";
  static constexpr const char* kOptionsTitle = "隐私设置";
  static constexpr const char* kOptionsBody = "您可以更改是否允许我们展示个性化广告。";

  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Text> title;
  platform::Ref<platform::Text> body;

  // The player's buttons.
  void Consent() { Answer(platform::sdk::ConsentAnswer::Consent); }
  void DoNotConsent() { Answer(platform::sdk::ConsentAnswer::DoNotConsent); }
  void Close() { Answer(platform::sdk::ConsentAnswer::Close); }

  bool open() const { return static_cast<bool>(answer_); }

  void OnCreated() override;
  void OnTick() override;
  void OnDestroyed() override;

 private:
  void Open(platform::sdk::ConsentFormKind kind, platform::sdk::ConsentAnswerFn answer);
  void Answer(platform::sdk::ConsentAnswer answer);

  std::shared_ptr<platform::MainThreadQueue> work_ = std::make_shared<platform::MainThreadQueue>();
  platform::sdk::ConsentAnswerFn answer_;
};

}  // namespace game
