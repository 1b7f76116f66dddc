// The session manager: registration across scenes, seeding, accounts and the kept score.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "core/GameManager.h"
#include "platform/core/Runtime.h"
#include "platform/save/SaveStore.h"
#include "tests/support/Harness.h"

namespace {

using game::GameManager;
using platform::GameObject;
using platform::Ref;
using testing_support::Harness;

// Drives the session manager through its life: creation seeds the stored Cash and Gold, the first
// tick copies values into the session, and later credits, debits and scores go through the save
// store. Most tests add the component with AddSession and compare the session's fields with the
// saved keys, while the Instance tests use GameManager::instance(), which returns the current
// session or makes one. Order matters: a key must be stored before the session is created to
// affect seeding, and a frame must run before the session's own cash is filled.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// Runs no frame, so the caller sees the state straight after creation: the save is already seeded,
// but the session's cash is still 0.
GameManager& AddSession(Harness& h, const std::string& objectName = "Session") {
  return h.Create(objectName).AddComponent<GameManager>();
}

TEST(GameManagerSeeding, AccountsAtOrBelowZeroStartAt500CashAnd5Gold) {
  struct Case {
    std::optional<int32_t> stored;  // nothing: a fresh install
    int32_t cash;
    int32_t gold;
  };
  // The limit lies between 0 and 1: a stored 0 is replaced by 500 and 5, a stored 1 is kept. Both
  // keys get the same number, so the results show that each account falls back to its own starting
  // amount.
  for (const Case& c : std::vector<Case>{{std::nullopt, 500, 5},
                                         {-20, 500, 5},
                                         {0, 500, 5},
                                         {kMin, 500, 5},
                                         {1, 1, 1},
                                         {700, 700, 700}}) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "fresh install");
    Harness h;
    // For the fresh install neither key is written, so that case covers an absent key and not a
    // stored 0.
    if (c.stored) {
      h.runtime.save().SetInt("Cash", *c.stored);
      h.runtime.save().SetInt("Gold", *c.stored);
    }
    GameManager& session = AddSession(h);
    EXPECT_EQ(c.cash, h.runtime.save().GetInt("Cash"));
    EXPECT_EQ(c.gold, h.runtime.save().GetInt("Gold"));
    // Reading through the session must give the amounts that seeding left in the store.
    EXPECT_EQ(c.cash, session.UpdateCashAccount());
    EXPECT_EQ(c.gold, session.UpdateGoldAccount());
  }
}

// "Cash" stored with another type, as a tool or an older file may leave it: a value that
// converts exactly is the account; any other is kept as it is, never silently reset to 500,
// and the reward that replaces it says what it held.
TEST(GameManagerSeeding, AnAccountOfAnotherTypeReadsWhenItConvertsAndIsKeptOtherwise) {
  using Stored = std::variant<float, std::string>;
  struct Case {
    Stored stored;
    int32_t cash;             // what the account reads
    std::string heldInLines;  // how the error lines show it; empty: it converts
  };
  // The value must convert without loss and fit. 1e6f and "5000" do; 2.5 has a fraction, "abc" is
  // no number, and 3000000000 exceeds the largest int32_t, 2147483647, both as text and as a
  // float.
  const std::vector<Case> cases = {
      {1e6f, 1000000, ""},
      {std::string("5000"), 5000, ""},
      {2.5f, 0, "the float 2.5"},
      {std::string("abc"), 0, "the text \"abc\""},
      {std::string("3000000000"), 0, "the text \"3000000000\""},
      {3e9f, 0, "the float 3e+09"},
  };
  for (const Case& c : cases) {
    // A cash of 0 marks the cases that do not convert, so the trace shows the held value for those
    // and the amount for the others.
    SCOPED_TRACE(c.cash == 0 ? c.heldInLines : std::to_string(c.cash));
    Harness h;
    platform::SaveStore& save = h.runtime.save();
    if (const auto* f = std::get_if<float>(&c.stored)) {
      save.SetFloat("Cash", *f);
    } else {
      save.SetString("Cash", std::get<std::string>(c.stored));
    }
    GameManager& session = AddSession(h);
    h.RunFrames(1);
    EXPECT_EQ(c.cash, session.cash);
    EXPECT_EQ(5, save.GetInt("Gold"));
    // A value that converts must cause no error line. The checks below concern only values that do
    // not.
    if (c.heldInLines.empty()) {
      EXPECT_TRUE(h.log->ErrorLines().empty());
      continue;
    }
    if (const auto* f = std::get_if<float>(&c.stored)) {
      // Read back with the type it was stored with, since reading it as an int would give the
      // default and not show whether the value survived.
      EXPECT_EQ(*f, save.GetFloat("Cash")) << "kept as stored";
    } else {
      EXPECT_EQ(std::get<std::string>(c.stored), save.GetString("Cash")) << "kept as stored";
    }
    // The comparison fixes both order and number: first the failed read, then the decision not to
    // seed. The session has also taken its copy of the account by now, so the complaint about the
    // read must not be repeated.
    EXPECT_EQ((std::vector<std::string>{
                  "Save key \"Cash\" holds " + c.heldInLines +
                      ", which does not read as an int; it reads as the default until written "
                      "again",
                  "\"Cash\" is kept as stored instead of starting at 500"}),
              h.log->ErrorLines());

    // Drops the two lines already checked, so that the next comparison sees only what the credit
    // logs.
    h.log->Clear();
    // The unreadable value counts as 0, so the result is 0 + 250 = 250. The write replaces the old
    // value, and the log line is what still tells what it was.
    EXPECT_EQ(250, session.CreditCashAccount(250)) << "the reward lands";
    EXPECT_EQ((std::vector<std::string>{"Save key \"Cash\" held " + c.heldInLines +
                                        ", which does not read as an int; replaced by the int "
                                        "250"}),
              h.log->ErrorLines());
  }
}

TEST(GameManagerLifecycle, FirstTickTakesAStoredNameAndTheCash) {
  struct Case {
    const char* stored;
    const char* kept;
  };
  // A name of nothing but white space becomes empty, also when the space is a multi-byte
  // character. Any other name is kept whole: " Li Wei " keeps its outer spaces.
  for (const Case& c : std::vector<Case>{{"Ana", "Ana"},
                                         {" Li Wei ", " Li Wei "},
                                         {"", ""},
                                         {"   ", ""},
                                         {"\t\n", ""},
                                         {"\xE3\x80\x80", ""}}) {  // an ideographic space
    SCOPED_TRACE(std::string("\"") + c.stored + "\"");
    Harness h;
    h.runtime.save().SetString("playerName", c.stored);
    GameManager& session = AddSession(h);
    EXPECT_EQ(0, session.cash) << "the copy is taken at the first tick, not at creation";
    h.RunFrames(1);
    EXPECT_EQ(c.kept, session.playerName);
    EXPECT_EQ(500, session.cash);
  }
}

TEST(GameManagerLifecycle, SecondSessionManagerDestroysItsObjectButStillSeeds) {
  Harness h;
  GameManager& first = AddSession(h, "First");
  EXPECT_EQ(&first, GameManager::instance());
  // Written after the first session has seeded, so only the creation of the second can bring the
  // accounts back to 500 and 5.
  h.runtime.save().SetInt("Cash", -20);
  h.runtime.save().SetInt("Gold", 0);

  GameObject& secondObject = h.Create("Second");
  // A Ref reads as empty once its object is destroyed. Adding the component destroys the object
  // before the call returns, so the plain reference secondObject must not be used after that.
  const Ref<GameObject> second = secondObject;
  secondObject.AddComponent<GameManager>();

  EXPECT_FALSE(second);
  EXPECT_EQ(&first, GameManager::instance());
  EXPECT_EQ(500, h.runtime.save().GetInt("Cash"));
  EXPECT_EQ(5, h.runtime.save().GetInt("Gold"));
  // Later ticks must not bring the duplicate back or let it take over the registration.
  h.RunFrames(2);
  EXPECT_EQ(&first, GameManager::instance());
  EXPECT_EQ(1u, h.runtime.FindObjectsOfType<GameManager>().size());
}

// The menu's copy registers and survives; the gameplay scene's copy is a duplicate.
TEST(GameManagerLifecycle, FirstSessionCarriesTheMenusChoicesIntoTheNextScene) {
  Harness h;
  // Each scene builds its own GameManager, so loading GamePlay creates a second one next to the
  // one kept from the menu.
  auto sceneWithSession = [](platform::Runtime& rt, platform::Scene&) {
    rt.CreateObject("GameManager").AddComponent<GameManager>();
    rt.CreateObject("Ground");
  };
  h.runtime.scenes().Register("MainMenu", 1, sceneWithSession);
  h.runtime.scenes().Register("GamePlay", 2, sceneWithSession);
  ASSERT_TRUE(h.runtime.scenes().LoadScene("MainMenu"));
  h.RunFrames(1);
  GameManager* menuSession = GameManager::instance();
  ASSERT_NE(nullptr, menuSession);
  // Held as a Ref because a raw pointer could not tell whether the scene change had destroyed the
  // session.
  const Ref<GameManager> kept = menuSession;
  menuSession->UpdateCurrentLvl(4);
  menuSession->levelIsLoaded = true;
  menuSession->selectedPlayerVehicle->vehicleName_ = "Truck";

  ASSERT_TRUE(h.runtime.scenes().LoadScene("GamePlay"));
  h.RunFrames(2);

  // Must come before the reads through kept below, which would otherwise follow an empty Ref.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.get(), GameManager::instance());
  EXPECT_EQ(1u, h.runtime.FindObjectsOfType<GameManager>().size());
  EXPECT_EQ(4, kept->currentMissionID);
  EXPECT_TRUE(kept->levelIsLoaded);
  EXPECT_EQ("Truck", kept->selectedPlayerVehicle->vehicleName_);
}

TEST(GameManagerInstance, IsCreatedLazilyInASceneWithoutOne) {
  Harness h;
  // Makes sure that no session exists yet, so the one returned next must have been created by
  // instance() itself.
  ASSERT_TRUE(h.runtime.FindObjectsOfType<GameManager>().empty());
  GameManager* session = GameManager::instance();
  ASSERT_NE(nullptr, session);
  EXPECT_EQ("GameManager", session->gameObject().name());
  // The new object goes into the persistent scene, not into one that scene loading replaces.
  EXPECT_EQ(&h.runtime.scenes().persistentScene(), session->gameObject().scene());
  EXPECT_EQ(session, GameManager::instance());
  EXPECT_EQ(1u, h.runtime.FindObjectsOfType<GameManager>().size());
  // A session made this way seeds the accounts just as an added one does, and before any frame has
  // run.
  EXPECT_EQ(500, h.runtime.save().GetInt("Cash"));
  EXPECT_EQ(5, h.runtime.save().GetInt("Gold"));
}

TEST(GameManagerInstance, ClearsWhenDestroyedSoTheNextReadMakesANewOne) {
  Harness h;
  const Ref<GameManager> old = GameManager::instance();
  ASSERT_TRUE(old);
  old->playerName = "Ana";
  h.runtime.Destroy(&old->gameObject());
  // The destruction shows at once, without a frame in between.
  EXPECT_FALSE(old);

  GameManager* fresh = GameManager::instance();
  ASSERT_NE(nullptr, fresh);
  // The empty name tells the new session from the old one; comparing addresses would not, since
  // memory can be used again.
  EXPECT_TRUE(fresh->playerName.empty());
  h.RunFrames(1);
  EXPECT_EQ(1u, h.runtime.FindObjectsOfType<GameManager>().size());
}

TEST(GameManagerInstance, ANewRuntimeStartsWithoutTheLastOnesSession) {
  {
    // The inner scope ends the first runtime, session included, before the second one starts.
    Harness first;
    GameManager::instance()->playerName = "Ana";
    first.RunFrames(1);
  }
  Harness second;
  // Has to come before instance(), which would create a session and so hide whether one was left
  // over.
  EXPECT_TRUE(second.runtime.FindObjectsOfType<GameManager>().empty());
  GameManager* session = GameManager::instance();
  ASSERT_NE(nullptr, session);
  // Proves that the session belongs to the new runtime and is not a pointer kept from the first.
  EXPECT_EQ(&second.runtime, &session->runtime());
  EXPECT_TRUE(session->playerName.empty());
}

// Reads the instance while its object is destroyed.
class InstanceReader : public platform::Component {
 public:
  // The vector belongs to the test. The component only refers to it, because the entry is written
  // while the component is being destroyed and has to be readable afterwards.
  explicit InstanceReader(std::vector<bool>& sawInstance) : sawInstance_(sawInstance) {}
  void OnDestroyed() override { sawInstance_.push_back(GameManager::instance() != nullptr); }

 private:
  std::vector<bool>& sawInstance_;
};

TEST(GameManagerInstance, CreatesNothingWhileTheRuntimeIsTornDown) {
  // Declared outside the inner scope, since the end of the Harness is what triggers OnDestroyed
  // and the write to this vector.
  std::vector<bool> sawInstance;
  {
    Harness h;
    h.Create("Reader").AddComponent<InstanceReader>(sawInstance);
  }
  // Exactly one false entry: OnDestroyed ran once, and instance() gave null instead of creating a
  // session in a dying runtime.
  EXPECT_EQ(std::vector<bool>{false}, sawInstance);
}

TEST(GameManagerAccounts, DebitOfTheWholeAccountSucceedsAndOneMoreFails) {
  Harness h;
  GameManager& session = AddSession(h);
  h.RunFrames(1);

  // One more than the seeded 500. A refused debit must leave both the store and the session's copy
  // as they were.
  EXPECT_FALSE(session.DebitCashAccount(501));
  EXPECT_EQ(500, h.runtime.save().GetInt("Cash"));
  EXPECT_EQ(500, session.cash);
  EXPECT_TRUE(session.DebitCashAccount(500));
  EXPECT_EQ(0, h.runtime.save().GetInt("Cash"));
  EXPECT_EQ(0, session.cash);
  EXPECT_FALSE(session.DebitCashAccount(1));
  EXPECT_EQ(0, h.runtime.save().GetInt("Cash"));

  EXPECT_FALSE(session.DebitGoldAccount(6));
  EXPECT_EQ(5, h.runtime.save().GetInt("Gold"));
  // The store holds 5 gold here while the session's copy is still 0, so the first tick filled cash
  // but not gold.
  EXPECT_EQ(0, session.gold) << "a failed debit refreshes nothing";
  EXPECT_TRUE(session.DebitGoldAccount(5));
  EXPECT_EQ(0, h.runtime.save().GetInt("Gold"));
  EXPECT_EQ(0, session.gold);
}

// Debits compare with the store, not the session's copy, which may be stale.
TEST(GameManagerAccounts, DebitsAndCreditsWorkOnTheStoredValue) {
  Harness h;
  GameManager& session = AddSession(h);
  h.RunFrames(1);
  h.runtime.save().SetInt("Cash", 80);  // the menu's doubling writes it directly
  // The session's copy of 500 would allow this debit; the stored 80 does not. The refusal also
  // leaves the stale 500 in place.
  EXPECT_FALSE(session.DebitCashAccount(100));
  EXPECT_EQ(500, session.cash);
  // The credit starts from the store: 80 + 100 = 180, not 600. The debit that follows takes it
  // back to 80 and refreshes the session's copy.
  EXPECT_EQ(180, session.CreditCashAccount(100));
  EXPECT_TRUE(session.DebitCashAccount(100));
  EXPECT_EQ(80, session.cash);

  // 80 - 100 = -20: a negative credit may take the account below zero.
  EXPECT_EQ(-20, session.CreditCashAccount(-100)) << "credits are not checked";
  EXPECT_EQ(12, session.CreditGoldAccount(7));
  EXPECT_EQ(12, h.runtime.save().GetInt("Gold"));
}

TEST(GameManagerAccounts, CreditsAndDebitsSaturateAtThe32BitLimits) {
  Harness h;
  GameManager& session = AddSession(h);
  platform::SaveStore& save = h.runtime.save();

  save.SetInt("Cash", kMax - 10);
  EXPECT_EQ(kMax, session.CreditCashAccount(100));
  EXPECT_EQ(kMax, save.GetInt("Cash"));
  EXPECT_EQ(kMax, session.CreditCashAccount(kMax));
  // kMax - (-1) would be one above the limit, so the account stays at kMax while the debit still
  // counts as done.
  EXPECT_TRUE(session.DebitCashAccount(-1)) << "a negative debit raises the account";
  EXPECT_EQ(kMax, save.GetInt("Cash"));

  save.SetInt("Cash", kMin + 10);
  EXPECT_EQ(kMin, session.CreditCashAccount(-100));
  // The account stands at kMin, so the amount is equal to it and the debit is allowed: kMin - kMin
  // = 0, with nothing to clamp.
  EXPECT_TRUE(session.DebitCashAccount(kMin));
  EXPECT_EQ(0, save.GetInt("Cash"));

  save.SetInt("Gold", kMax - 1);
  EXPECT_EQ(kMax, session.CreditGoldAccount(2));
  EXPECT_TRUE(session.DebitGoldAccount(-5));
  EXPECT_EQ(kMax, save.GetInt("Gold"));

  save.SetInt("Score", kMax - 1);
  // The new score is larger than the stored kMax - 1 and so is added to it; the sum, 4294967293,
  // is cut to kMax.
  EXPECT_EQ(kMax, session.UpdateHighestScore(kMax));
  EXPECT_EQ(kMax, save.GetInt("Score"));
}

// Keeps only the score lines, in the order they were logged, so that tests can compare the exact
// list whatever else the session logs.
std::vector<std::string> ScoreLines(const Harness& h) {
  std::vector<std::string> lines;
  for (const std::string& line : h.log->Lines()) {
    if (line.starts_with("Score is ")) lines.push_back(line);
  }
  return lines;
}

TEST(GameManagerScore, FirstScoreIsKeptLargerOnesAreAddedSmallerOnesIgnored) {
  Harness h;
  GameManager& session = AddSession(h);
  EXPECT_EQ(300, session.UpdateHighestScore(300));
  EXPECT_EQ(300, session.UpdateHighestScore(200));
  EXPECT_EQ(300, session.UpdateHighestScore(300));
  EXPECT_EQ(300, session.highScore);
  // A larger score is added, not put in place of the total: 300 + 400 = 700. The earlier 200 and
  // the equal 300 changed nothing.
  EXPECT_EQ(700, session.UpdateHighestScore(400));
  EXPECT_EQ(700, session.highScore);
  EXPECT_EQ(700, h.runtime.save().GetInt("Score"));
  // Four calls, two lines: a score that is ignored is not logged either.
  EXPECT_EQ((std::vector<std::string>{"Score is 300", "Score is 700"}), ScoreLines(h));
}

// A total below 1 is no total yet: the next score is added even when it is smaller.
TEST(GameManagerScore, ATotalBelowOneTakesAnyScore) {
  Harness h;
  GameManager& session = AddSession(h);
  EXPECT_EQ(0, session.UpdateHighestScore(0));
  EXPECT_EQ(-5, session.UpdateHighestScore(-5));
  // The total goes 0, then 0 - 5 = -5, then -5 - 3 = -8. With a total of 1 or more, the -5 would
  // have been ignored as smaller.
  EXPECT_EQ(-8, session.UpdateHighestScore(-3));
  EXPECT_EQ((std::vector<std::string>{"Score is 0", "Score is -5", "Score is -8"}), ScoreLines(h));
}

TEST(GameManagerLevels, UpdateCurrentLvlStoresAndReturnsTheId) {
  Harness h;
  GameManager& session = AddSession(h);
  EXPECT_EQ(7, session.UpdateCurrentLvl(7));
  EXPECT_EQ(7, session.currentMissionID);
  // The id reaches the save within the call itself; no frame has run.
  EXPECT_EQ(7, h.runtime.save().GetInt("CurrentMissionID"));
}

}  // namespace
