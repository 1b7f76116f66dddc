// Seeded ad sequences paid through the game's own screens: the real ad manager on the
// simulated SDK, the rewarded videos asked for through GlobalEventsListner, the cash kept in a
// save file. After each run the file is opened again and its cash must be the run's start cash
// with every reward the SDK granted paid exactly once, and nothing for a video closed early or
// never shown.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ads/GlobalEventsListner.h"
#include "core/GameManager.h"
#include "garage/VehicleSelectionScript.h"
#include "platform/save/SaveStore.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/ads/AdsRun.h"
#include "tests/support/TempDir.h"
#include "ui/GUI_DailyBonus_Script.h"
#include "ui/LevelsManager.h"
#include "ui/UiManager.h"

namespace {

using platform::SqliteSaveStore;
using testing_support::AdsRun;
using testing_support::FastAds;
using testing_support::Harness;

constexpr const char* kCash = "Cash";

// A screen's rewarded-video offer: what asks for the video, and the cash after one payout.
struct Offer {
  std::function<void()> ask;
  std::function<int64_t(int64_t cash)> paid;
};

struct Screen {
  const char* name;
  Offer (*open)(Harness& h, std::mt19937& random);
};

const std::vector<Screen>& Screens() {
  static const std::vector<Screen> screens{
      {"menu cash doubling",
       [](Harness& h, std::mt19937&) -> Offer {
         auto& menu = h.Create("Menu").AddComponent<game::LevelsManager>();
         return {[&menu] { menu.DoubleCashOnRewardedAd(); }, [](int64_t cash) { return 2 * cash; }};
       }},
      {"garage free cash",
       [](Harness& h, std::mt19937&) -> Offer {
         auto& garage = h.Create("Garage").AddComponent<game::VehicleSelectionScript>();
         return {
             [&garage] { garage.OnWatchVideoReward(); },
             [](int64_t cash) { return cash + game::VehicleSelectionScript::kVideoRewardCash; }};
       }},
      {"daily bonus doubling",
       [](Harness& h, std::mt19937& random) -> Offer {
         auto& bonus = h.Create("DailyReward").AddComponent<game::GUI_DailyBonus_Script>();
         const int32_t amount = 100 + static_cast<int32_t>(random() % 900);
         bonus.rewards.push_back({amount});
         return {[&bonus] { bonus.DoubleCashOnWatchAd(); },
                 [amount](int64_t cash) { return cash + amount; }};
       }},
      {"in-game multiplier",
       [](Harness& h, std::mt19937& random) -> Offer {
         struct Button {
           void (game::UiManager::*press)();
           int32_t k;
         };
         constexpr Button kButtons[] = {{&game::UiManager::DoubleCashOnRewardedAd, 2},
                                        {&game::UiManager::Cash4XOnRewardedAd, 4},
                                        {&game::UiManager::Cash6XOnRewardedAd, 6},
                                        {&game::UiManager::Cash8XOnRewardedAd, 8},
                                        {&game::UiManager::Cash10XOnRewardedAd, 10}};
         auto& ui = h.Create("UI").AddComponent<game::UiManager>();
         ui.ActiveSuccesPanel(0.0f);  // pays the mission's base reward, which k tops up
         const Button button = kButtons[random() % std::size(kButtons)];
         return {[&ui, button] { (ui.*button.press)(); },
                 [&ui, button](int64_t cash) { return cash + (button.k - 1) * ui.earnedCash(); }};
       }},
  };
  return screens;
}

// The save file as the runtime's store, counting the writes that come from another thread
// than the one that opened it: cash and screens belong to the main thread.
class MainThreadSaveFile : public platform::SaveStore {
 public:
  explicit MainThreadSaveFile(const std::filesystem::path& file)
      : file(SqliteSaveStore::Open(file)) {}

  int32_t GetInt(const std::string& key) const override { return file->GetInt(key); }
  std::optional<int32_t> TryGetInt(const std::string& key) const override {
    return file->TryGetInt(key);
  }
  void SetInt(const std::string& key, int32_t value) override {
    CountThread();
    file->SetInt(key, value);
  }
  float GetFloat(const std::string& key) const override { return file->GetFloat(key); }
  void SetFloat(const std::string& key, float value) override {
    CountThread();
    file->SetFloat(key, value);
  }
  std::string GetString(const std::string& key) const override { return file->GetString(key); }
  void SetString(const std::string& key, std::string_view value) override {
    CountThread();
    file->SetString(key, value);
  }
  bool HasKey(const std::string& key) const override { return file->HasKey(key); }
  bool IsPersistent() const override { return file->IsPersistent(); }

  const std::unique_ptr<SqliteSaveStore> file;
  std::atomic<int> offMainWrites{0};

 private:
  void CountThread() {
    if (std::this_thread::get_id() != mainThread_) ++offMainWrites;
  }
  const std::thread::id mainThread_ = std::this_thread::get_id();
};

// The runtime as the game starts it on a phone: the save file, then the session manager.
MainThreadSaveFile& UseSaveFile(AdsRun& run, const std::filesystem::path& file, int32_t cash) {
  auto opened = std::make_unique<MainThreadSaveFile>(file);
  MainThreadSaveFile& store = *opened;
  store.SetInt(kCash, cash);
  run.h.runtime.SetSaveStore(std::move(opened));
  game::GameManager::instance();
  return store;
}

// Random fill, latencies, watching, interstitials and trips to the background, with the
// frames and the SDK thread racing each other, on one of the screens that pay cash.
TEST(RewardCashSave, SeededRunsLeaveTheEarnedCashInTheSaveFile) {
  constexpr int kSteps = 6;
  const testing_support::TempDir dir;
  const std::filesystem::path file = dir / "save.db";
  std::vector<int> granted(Screens().size(), 0);
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(seed));
    auto uniform = [&random] { return std::uniform_real_distribution<float>(0, 1)(random); };
    const size_t screenIndex = random() % Screens().size();
    const Screen& screen = Screens()[screenIndex];
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + screen.name);
    platform::sdk::MobileAdsSettings settings = FastAds(0.3f + 0.7f * uniform(), seed);
    settings.timeFactor = 2e-5;
    settings.behaviour.latency = 0.2f + 2.0f * uniform();
    int64_t expected = 0;
    {
      AdsRun run(settings);
      MainThreadSaveFile& store = UseSaveFile(run, file, static_cast<int32_t>(random() % 10000));
      const Offer offer = screen.open(run.h, random);
      ASSERT_TRUE(run.Start());
      const int64_t start = run.h.runtime.save().GetInt(kCash);
      int asked = 0;
      for (int step = 0; step < kSteps; ++step) asked += run.RandomStep(random, offer.ask) ? 1 : 0;
      if (random() % 2 == 0) {
        // Long enough for the one retry of a video that was not ready when asked for.
        run.h.frameSeconds = platform::RuntimeSettings{}.maximumDeltaTime;
        run.h.RunSeconds(game::GlobalEventsListner::kRetrySeconds + 1.0f);
      }
      ASSERT_TRUE(run.Settle());
      const int rewards = run.ads->rewardsGranted();
      ASSERT_LE(rewards, asked);
      expected = start;
      for (int r = 0; r < rewards; ++r) expected = offer.paid(expected);
      granted[screenIndex] += rewards;
      EXPECT_EQ(0, store.file->unsavedWrites());
      ASSERT_EQ(0, store.offMainWrites.load());
    }  // the runtime and its save file close
    ASSERT_EQ(expected, SqliteSaveStore::Open(file)->GetInt(kCash));
  }
  for (size_t i = 0; i < granted.size(); ++i) {
    EXPECT_GT(granted[i], 50) << Screens()[i].name << ": the runs do pay";
  }
}

}  // namespace
