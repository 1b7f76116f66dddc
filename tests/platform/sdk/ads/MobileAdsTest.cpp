// The simulated ad SDK answers on its own thread, but what it answers follows
// the seed and the fill rate only.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/sdk/ads/MobileAds.h"

namespace {

namespace sdk = platform::sdk;

// Sends a fixed number of interstitial requests to a fresh SDK instance and records which adapter
// answered each, so that whole runs can be compared as lists. Equal seeds must give equal lists
// although the answers arrive on another thread. The fill rate is checked by counting the entries
// that are not empty.
constexpr int kLoads = 40;

// Which adapter filled each of kLoads interstitial requests ("" for no fill),
// in the order they were made.
std::vector<std::string> Answers(uint64_t seed, float fill) {
  platform::Runtime runtime;
  sdk::MobileAdsSettings settings;
  settings.seed = seed;
  settings.behaviour.fill = fill;
  settings.timeFactor = 1e-4;
  sdk::MobileAds ads(runtime, settings);
  std::mutex mutex;
  std::vector<std::string> answers(kLoads);
  int answered = 0;
  for (int i = 0; i < kLoads; ++i) {
    // The index is captured by value, so an answer lands in the slot of its request whatever order
    // the answers arrive in.
    ads.LoadInterstitial("unit", {}, [&, i](std::shared_ptr<sdk::FullScreenAd> ad, auto error) {
      // Holds when exactly one of ad and error is set.
      EXPECT_NE(ad == nullptr, !error.has_value());
      std::lock_guard<std::mutex> lock(mutex);
      answers[i] = ad ? ad->adapterClass() : "";
      ++answered;
    });
  }
  // Polls for at least 5 s (100000 waits of 50 µs), then gives up, so a lost answer fails the
  // count below instead of hanging the test.
  for (int wait = 0; wait < 100000; ++wait) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (answered == kLoads) break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(kLoads, answered);
  return answers;
}

int Filled(const std::vector<std::string>& answers) {
  return static_cast<int>(std::count_if(answers.begin(), answers.end(),
                                        [](const std::string& a) { return !a.empty(); }));
}

TEST(MobileAds, FillFollowsTheRateAndTheSeed) {
  struct Case {
    float fill;
    int minFilled;
    int maxFilled;
  };
  // At 0.5 about 20 of 40 fills are expected; 8 to 32 leaves wide room for the seed.
  for (const Case& c : {Case{0.0f, 0, 0}, Case{1.0f, kLoads, kLoads}, Case{0.5f, 8, 32}}) {
    SCOPED_TRACE(c.fill);
    const std::vector<std::string> first = Answers(7, c.fill);
    EXPECT_GE(Filled(first), c.minFilled);
    EXPECT_LE(Filled(first), c.maxFilled);
    EXPECT_EQ(first, Answers(7, c.fill));  // thread timing changes nothing
  }
  EXPECT_NE(Answers(7, 0.5f), Answers(8, 0.5f));
}

TEST(MobileAds, BothAdaptersAnswer) {
  const std::vector<std::string> answers = Answers(3, 1.0f);
  for (const char* adapter : {sdk::kNetworkAdapterClass, sdk::kAppLovinAdapterClass}) {
    SCOPED_TRACE(adapter);
    EXPECT_NE(answers.end(), std::find(answers.begin(), answers.end(), adapter));
  }
}

}  // namespace
