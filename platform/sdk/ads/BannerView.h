#pragma once
// A banner view of the simulated SDK. It is visible from creation until
// hidden; once filled and visible it records one impression, which pays.
// Events come on the SDK thread.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/sdk/ads/AdTypes.h"
#include "platform/sdk/ads/AdsSimulation.h"

namespace platform::sdk {

struct BannerViewEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> loadFailed;
  std::function<void()> impression;
  std::function<void()> clicked;
  std::function<void()> opened;
  std::function<void()> closed;
  std::function<void(const AdValue&)> paid;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  BannerView(std::weak_ptr<AdsSimulation> simulation, std::string adUnitId, AdSize size,
             AdPosition position);

  const std::string adUnitId;
  const AdSize size;

  // Any thread.
  void SetEvents(BannerViewEvents events);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void SetPosition(AdPosition position);
  void Destroy();

  bool visible() const;
  bool filled() const;  // an ad has filled it
  bool destroyed() const;
  AdPosition position() const;

 private:
  BannerViewEvents Events() const;
  void Answer(const LoadAnswer& answer);
  void RecordImpressionIfDue(AdsSimulation& simulation);

  const std::weak_ptr<AdsSimulation> simulation_;
  mutable std::mutex mutex_;
  BannerViewEvents events_;
  AdPosition position_;
  AdValue value_;
  bool visible_ = true;
  bool filled_ = false;
  bool impressed_ = false;
  bool destroyed_ = false;
};

}  // namespace platform::sdk
