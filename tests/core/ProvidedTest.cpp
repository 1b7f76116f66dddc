// An interface that a higher folder implements for a lower one: the most
// recently registered implementer answers, and one that is gone reads as none.

#include <gtest/gtest.h>

#include "core/Provided.h"
#include "tests/support/Harness.h"

namespace {

using testing_support::Harness;

// Tries out the Provided template with a small interface and a component that implements it.
// Greeter registers itself in OnCreated and withdraws in OnDestroyed, and current() gives the
// latest one registered, or null.
class Greeting : public game::Provided<Greeting> {
 public:
  virtual int Answer() const = 0;

 protected:
  // Protected and not virtual, so nobody can delete an implementer through a Greeting pointer; its
  // lifetime stays with the component.
  ~Greeting() = default;
};

class Greeter : public platform::Component, public Greeting {
 public:
  explicit Greeter(int answer) : answer_(answer) {}
  int Answer() const override { return answer_; }
  void OnCreated() override { Provide(*this); }
  // Runs for an earlier implementer too, so withdrawing must clear the registration only if it is
  // this object's own.
  void OnDestroyed() override { Withdraw(*this); }

 private:
  int answer_;
};

TEST(Provided, TheLatestImplementerAnswersUntilItGoesAndAnEarlierOneLeavesItInPlace) {
  Harness h;
  EXPECT_EQ(nullptr, Greeting::current());
  platform::GameObject& first = h.Create("First");
  first.AddComponent<Greeter>(1);
  ASSERT_NE(nullptr, Greeting::current());
  EXPECT_EQ(1, Greeting::current()->Answer());

  platform::GameObject& second = h.Create("Second");
  second.AddComponent<Greeter>(2);
  EXPECT_EQ(2, Greeting::current()->Answer());

  h.runtime.Destroy(&first);
  ASSERT_NE(nullptr, Greeting::current()) << "an earlier implementer going changes nothing";
  EXPECT_EQ(2, Greeting::current()->Answer());

  // Deactivating an object does not withdraw it; only destruction does.
  second.SetActive(false);
  EXPECT_EQ(2, Greeting::current()->Answer()) << "registered while it exists";
  h.runtime.Destroy(&second);
  EXPECT_EQ(nullptr, Greeting::current()) << "none at once, before its memory goes";
}

}  // namespace
