// Scene objects: hierarchy, activity, placement, tags, layers and lookups.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/Harness.h"

namespace {

using platform::Component;
using platform::Euler;
using platform::GameObject;
using platform::Vec3;
using testing_support::Harness;

// Carries an id, so the result of a lookup can be compared as a list of strings, order included.
class Marker : public Component {
 public:
  explicit Marker(std::string id) : id(std::move(id)) {}
  std::string id;
};

// Composing rotations and scales in floats leaves small errors, so positions are compared within
// 1e-4 per axis.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Hierarchy, WorldPlacementComposesParentsAndReparentingKeepsIt) {
  Harness h;
  GameObject& car = h.Create("car");
  car.transform().SetPosition(Vec3(10, 0, 0));
  car.transform().SetRotation(Euler(0, 90, 0));  // facing +X
  car.transform().SetLocalScale(Vec3(2));
  GameObject& rain = h.Create("rain");
  rain.transform().SetPosition(Vec3(0, 5, 0));

  // By default reparenting keeps the world placement. The car's scale of 2 must therefore be
  // cancelled in the child's local scale for its world scale to stay 1.
  rain.transform().SetParent(&car.transform());
  ExpectNear(rain.transform().position(), Vec3(0, 5, 0));
  ExpectNear(rain.transform().lossyScale(), Vec3(1));

  // The car's scale doubles the offset to (0, 19, 13), its yaw turns +Z onto +X to give (13, 19,
  // 0), and its position adds 10 to x.
  rain.transform().SetLocalPosition(Vec3(0, 9.5f, 6.5f));  // up and ahead in the car's frame
  ExpectNear(rain.transform().position(), Vec3(10 + 13, 19, 0));
  ExpectNear(car.transform().forward(), Vec3(1, 0, 0));

  // Moving the parent carries the child along without touching its local placement: x goes from 23
  // to 13.
  car.transform().SetPosition(Vec3(0, 0, 0));
  ExpectNear(rain.transform().position(), Vec3(13, 19, 0));

  // With false the local values are kept instead. Without a parent they are the world values, so
  // the object jumps to its old local position.
  rain.transform().SetParent(nullptr, false);
  ExpectNear(rain.transform().position(), Vec3(0, 9.5f, 6.5f));
}

TEST(Hierarchy, ChildOrderSiblingIndexAndPathLookups) {
  Harness h;
  GameObject& route = h.Create("route");
  for (const char* name : {"wp0", "wp1", "wp2"}) h.Create(name, &route.transform());
  GameObject& wp3 = h.Create("wp3");
  // Reparenting appends at the end, just as creating with a parent does, so wp3 comes fourth.
  wp3.transform().SetParent(&route.transform());
  h.Create("marker", &wp3.transform());

  std::vector<std::string> names;
  for (int i = 0; i < route.transform().childCount(); ++i) {
    names.push_back(route.transform().GetChild(i)->gameObject().name());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"wp0", "wp1", "wp2", "wp3"}));
  // An index past the last child gives null.
  EXPECT_EQ(route.transform().GetChild(4), nullptr);

  // Moving wp3 to the front must also renumber it, and lookups by path must still reach its child.
  wp3.transform().SetSiblingIndex(0);
  EXPECT_EQ(route.transform().GetChild(0), &wp3.transform());
  EXPECT_EQ(wp3.transform().GetSiblingIndex(), 0);
  EXPECT_NE(route.transform().Find("wp3/marker"), nullptr);
  EXPECT_EQ(route.transform().Find("wp3/none"), nullptr);
}

TEST(Hierarchy, ActiveInHierarchyFollowsEveryAncestor) {
  Harness h;
  GameObject& a = h.Create("a");
  GameObject& b = h.Create("b", &a.transform());
  GameObject& c = h.Create("c", &b.transform());
  // Switching off a parent leaves the child's own flag on; just its state in the hierarchy
  // changes.
  b.SetActive(false);
  EXPECT_TRUE(c.activeSelf());
  EXPECT_FALSE(c.activeInHierarchy());
  a.SetActive(false);
  // Now b is on again but a is off, so c stays inactive. Looking at the direct parent alone would
  // get this wrong.
  b.SetActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  a.SetActive(true);
  EXPECT_TRUE(c.activeInHierarchy());

  GameObject& off = h.Create("off");
  off.SetActive(false);
  // Moving under an inactive object has to update the state at once, with no SetActive call on c
  // itself.
  c.transform().SetParent(&off.transform());
  EXPECT_FALSE(c.activeInHierarchy());
}

TEST(Hierarchy, CannotBecomeAChildOfItsOwnDescendant) {
  Harness h;
  GameObject& a = h.Create("a");
  GameObject& b = h.Create("b", &a.transform());
  // Accepting this would close a loop in which walking up the parents never ends. The call is
  // refused with one error line and a stays a root.
  a.transform().SetParent(&b.transform());
  EXPECT_EQ(a.transform().parent(), nullptr);
  EXPECT_EQ(h.log->ErrorLines().size(), 1u);
}

TEST(Lookups, ComponentsInChildrenParentsAndAllScenesInAStableOrder) {
  Harness h;
  GameObject& root = h.Create("root");
  GameObject& child = h.Create("child", &root.transform());
  GameObject& hidden = h.Create("hidden", &root.transform());
  GameObject& other = h.Create("other");
  child.AddComponent<Marker>("child");
  hidden.AddComponent<Marker>("hidden");
  other.AddComponent<Marker>("other");
  hidden.SetActive(false);
  GameObject& kept = h.Create("kept");
  kept.AddComponent<Marker>("kept");
  h.runtime.DontDestroyOnLoad(kept);
  // Added last but expected first: results follow the hierarchy, parents before children, and not
  // the order in which components were added.
  root.AddComponent<Marker>("root");

  auto ids = [](const std::vector<Marker*>& markers) {
    std::vector<std::string> out;
    for (auto* m : markers) out.push_back(m->id);
    return out;
  };
  EXPECT_EQ(ids(h.runtime.FindObjectsOfType<Marker>()),
            (std::vector<std::string>{"root", "child", "other", "kept"}));
  EXPECT_EQ(ids(h.runtime.FindObjectsOfType<Marker>(true)),
            (std::vector<std::string>{"root", "child", "hidden", "other", "kept"}));
  // The search begins with the object itself and passes over the inactive child.
  EXPECT_EQ(ids(root.GetComponentsInChildren<Marker>()),
            (std::vector<std::string>{"root", "child"}));
  // Searching upwards also begins with the object itself, so child finds its own marker before
  // that of root.
  EXPECT_EQ(child.GetComponentInParent<Marker>()->id, "child");
  EXPECT_EQ(hidden.transform().parent()->gameObject().GetComponentInChildren<Marker>()->id, "root");
  // Lookup by name skips inactive objects too.
  EXPECT_EQ(h.runtime.Find("hidden"), nullptr);
}

TEST(TagsAndLayers, OnlyRegisteredTagsAndLayersInRangeAreAccepted) {
  Harness h;
  GameObject& o = h.Create("o");
  o.SetTag("Player");
  EXPECT_TRUE(o.CompareTag("Player"));
  // The tag isn't registered yet, so the object keeps Player and an error is logged. After Add the
  // same call succeeds.
  o.SetTag("Checkpoint");
  EXPECT_EQ(o.tag(), "Player");
  h.runtime.tags().Add("Checkpoint");
  o.SetTag("Checkpoint");
  EXPECT_EQ(o.tag(), "Checkpoint");
  EXPECT_EQ(h.runtime.FindGameObjectsWithTag("Checkpoint").size(), 1u);

  // Layers run from 0 to 31, one bit each in a 32-bit mask. Both calls are refused and the layer
  // stays 0; with the refused tag that makes three error lines.
  o.SetLayer(32);
  o.SetLayer(-1);
  EXPECT_EQ(o.layer(), 0);
  o.SetLayer(31);
  EXPECT_EQ(o.layer(), 31);
  EXPECT_EQ(h.log->ErrorLines().size(), 3u);

  h.runtime.layers().SetName(8, "Vehicle");
  EXPECT_EQ(h.runtime.layers().NameToLayer("Vehicle"), 8);
  EXPECT_EQ(h.runtime.layers().NameToLayer("Nothing"), -1);
  // Default is bit 0 and Vehicle bit 8, together 0x101. The unknown name adds no bit; its -1 must
  // not be used as a shift.
  EXPECT_EQ(h.runtime.layers().GetMask({"Default", "Vehicle", "Nothing"}), 0x101u);
}

}  // namespace
