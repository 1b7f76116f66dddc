// Cash and gold displays, and which account changes refresh them.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/UpdateCashGold.h"
#include "platform/core/Runtime.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/ui/Text.h"
#include "tests/support/Harness.h"

namespace {

using game::GameManager;
using game::UpdateCashGold;
using platform::GameObject;
using platform::Text;
using testing_support::Harness;

// Plain pointers into the scene that the harness holds; a Display owns nothing. Both text pointers
// are filled even when the component was not given that text, so a test can check that an unlinked
// text stays empty.
struct Display {
  GameObject* object = nullptr;
  UpdateCashGold* display = nullptr;
  Text* cash = nullptr;
  Text* gold = nullptr;
};

// A display as scene data builds it: texts as children, fields set before it wakes.
Display MakeDisplay(Harness& h, const std::string& name, bool withCash = true,
                    bool withGold = true) {
  // The scope lasts until the function returns, so the component wakes only after its text fields
  // are assigned. Without it the component would wake as it is added, with both fields still null.
  platform::Runtime::BuildScope scope(h.runtime);
  Display d;
  d.object = &h.Create(name);
  d.cash = &h.Create("Cash", &d.object->transform()).AddComponent<Text>();
  d.gold = &h.Create("Gold", &d.object->transform()).AddComponent<Text>();
  d.display = &d.object->AddComponent<UpdateCashGold>();
  if (withCash) d.display->cashText = d.cash;
  if (withGold) d.display->goldText = d.gold;
  return d;
}

TEST(UpdateCashGold, ShowsBothAccountsWhenActivated) {
  Harness h;
  Display d = MakeDisplay(h, "Hud");
  EXPECT_EQ("500", d.cash->text) << "the session manager is created on demand and seeds";
  EXPECT_EQ("5", d.gold->text);

  // The write to the store goes past the session manager and refreshes nothing by itself.
  // Switching the object off and on again is what makes the display read 42.
  d.object->SetActive(false);
  h.runtime.save().SetInt("Gold", 42);
  d.object->SetActive(true);
  EXPECT_EQ("42", d.gold->text);
}

TEST(UpdateCashGold, ShowsADirectWriteToCash) {
  Harness h;
  Display d = MakeDisplay(h, "Hud");
  h.runtime.save().SetInt("Cash", 1234);
  // UpdateData reads the stored 1234 through the session manager, so the manager's own cash field
  // follows the store as well as the text.
  d.display->UpdateData();
  EXPECT_EQ("1234", d.cash->text);
  EXPECT_EQ(1234, GameManager::instance()->cash);
}

TEST(UpdateCashGold, AnAbsentTextIsSkippedAndItsAccountNotRead) {
  Harness h;
  Display goldOnly = MakeDisplay(h, "GoldOnly", false, true);
  Display cashOnly = MakeDisplay(h, "CashOnly", true, false);
  GameManager* session = GameManager::instance();
  // No account here ever holds -1, so a field that still shows -1 after UpdateData proves that its
  // account was not read.
  session->cash = -1;
  session->gold = -1;
  h.runtime.save().SetInt("Gold", 9);
  goldOnly.display->UpdateData();
  EXPECT_EQ("9", goldOnly.gold->text);
  EXPECT_EQ("", goldOnly.cash->text);
  EXPECT_EQ(-1, session->cash);
  cashOnly.display->UpdateData();
  EXPECT_EQ("500", cashOnly.cash->text);
  EXPECT_EQ("", cashOnly.gold->text);
  EXPECT_EQ(9, session->gold) << "set by the gold-only display, not by the cash-only one";
}

// Four displays wake with 500 cash and 5 gold. Two stay active, one has its object switched off
// and one has just its component disabled, so both ways of being inactive are covered.
TEST(UpdateCashGold, CashChangesRefreshEveryActiveDisplayGoldChangesNone) {
  Harness h;
  Display first = MakeDisplay(h, "First");
  Display second = MakeDisplay(h, "Second");
  Display hidden = MakeDisplay(h, "Hidden");
  Display disabled = MakeDisplay(h, "Disabled");
  hidden.object->SetActive(false);
  disabled.display->SetEnabled(false);
  GameManager* session = GameManager::instance();

  // 500 + 250 = 750. The credit returns the new balance and refreshes the active displays before
  // it returns, as no frame runs in between.
  EXPECT_EQ(750, session->CreditCashAccount(250));
  EXPECT_EQ("750", first.cash->text);
  EXPECT_EQ("750", second.cash->text);
  // The inactive displays keep the 500 they showed when they woke.
  EXPECT_EQ("500", hidden.cash->text);
  EXPECT_EQ("500", disabled.cash->text);

  EXPECT_TRUE(session->DebitCashAccount(700));
  EXPECT_EQ("50", first.cash->text);
  EXPECT_EQ("50", second.cash->text);
  EXPECT_EQ("500", hidden.cash->text);

  // A failed debit changes nothing, displays included.
  h.runtime.save().SetInt("Cash", 30);
  // The stored 30 does not cover 31, so the debit is refused. The text still says 50 although the
  // store holds 30, which shows that no refresh ran.
  EXPECT_FALSE(session->DebitCashAccount(31));
  EXPECT_EQ("50", first.cash->text);

  // 5 + 7 = 12, and the debit below leaves 10, yet the gold texts keep the 5 from waking up
  // because gold changes do not call the displays.
  EXPECT_EQ(12, session->CreditGoldAccount(7));
  EXPECT_TRUE(session->DebitGoldAccount(2));
  EXPECT_EQ("5", first.gold->text);
  EXPECT_EQ("5", second.gold->text);
}

// The in-memory store, but reading "Gold" fails once armed.
class FailingGoldStore : public platform::SaveStore {
 public:
  // Off at first, so that the displays can wake and read their gold normally.
  bool armed = false;

  int32_t GetInt(const std::string& key) const override {
    // GetInt is the one read that fails; TryGetInt still answers for "Gold" while armed.
    if (armed && key == "Gold") throw std::runtime_error("gold unreadable");
    return store_.GetInt(key);
  }
  std::optional<int32_t> TryGetInt(const std::string& key) const override {
    return store_.TryGetInt(key);
  }
  void SetInt(const std::string& key, int32_t value) override { store_.SetInt(key, value); }
  float GetFloat(const std::string& key) const override { return store_.GetFloat(key); }
  void SetFloat(const std::string& key, float value) override { store_.SetFloat(key, value); }
  std::string GetString(const std::string& key) const override { return store_.GetString(key); }
  void SetString(const std::string& key, std::string_view value) override {
    store_.SetString(key, value);
  }
  bool HasKey(const std::string& key) const override { return store_.HasKey(key); }
  bool IsPersistent() const override { return false; }

 private:
  platform::MemorySaveStore store_;
};

TEST(UpdateCashGold, AFailingDisplayIsLoggedAndTheCreditStillHappens) {
  Harness h;
  auto owned = std::make_unique<FailingGoldStore>();
  // The reference is taken before ownership moves to the runtime, because the unique_ptr is null
  // afterwards.
  FailingGoldStore& store = *owned;
  // The store has to be in place before the displays are made: their waking creates the session
  // manager, which seeds the accounts in the current store.
  h.runtime.SetSaveStore(std::move(owned));
  Display first = MakeDisplay(h, "First");
  Display second = MakeDisplay(h, "Second");
  GameManager* session = GameManager::instance();
  // Setup lines are dropped so that the exact comparison of error lines below sees those of the
  // credit alone.
  h.log->Clear();

  store.armed = true;
  // Both displays throw while reading gold, but the exceptions do not reach the caller: the credit
  // still returns 500 + 100 = 600.
  EXPECT_EQ(600, session->CreditCashAccount(100));
  store.armed = false;

  EXPECT_EQ(600, store.GetInt("Cash"));
  EXPECT_EQ(600, session->cash);
  // Each display got as far as its cash text; the second was still refreshed.
  EXPECT_EQ("600", first.cash->text);
  EXPECT_EQ("600", second.cash->text);
  // One line for each display, in the order they were created, with the object's name and the
  // exception's text.
  EXPECT_EQ((std::vector<std::string>{
                "The cash display on \"First\" could not be refreshed: gold unreadable",
                "The cash display on \"Second\" could not be refreshed: gold unreadable"}),
            h.log->ErrorLines());
}

}  // namespace
