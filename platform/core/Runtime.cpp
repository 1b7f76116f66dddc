/*
 * Drives objects and components through their lifecycle. Frame advances the clock, then runs
 * physics steps, first ticks, ticks, scheduled work, late ticks and drawing in a fixed order.
 * Creating, reparenting and destroying objects, and ending a build scope, all go through
 * UpdateActivation, which compares the state an object should have with the stored one and runs
 * hooks on a change. Components that are live and had their first tick sit in one dispatch list
 * per frame hook. Destroying only marks things dead; EndFrame frees them, so hooks may destroy
 * objects while a walk is still using them.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Log.h"
#include "platform/save/MemorySaveStore.h"

namespace platform {
namespace {

// Dispatch list of each frame hook.
constexpr int kPhysicsTickList = 0;
constexpr int kTickList = 1;
constexpr int kLateTickList = 2;
constexpr int kAppPausedList = 3;
// Indexed by the list constants above, so both must keep the same order.
constexpr Hook kListHooks[Component::kListCount] = {Hook::PhysicsTick, Hook::Tick, Hook::LateTick,
                                                    Hook::AppPaused};

}  // namespace

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(RuntimeSettings settings)
    : settings_(settings),
      random_(settings.randomSeed),
      save_(std::make_unique<MemorySaveStore>()),
      scenes_(*this) {
  if (current_ != nullptr) log::Error("A second Runtime was created; it replaces the first");
  current_ = this;
  clock_.fixedDeltaTime = settings.fixedDeltaTime;
  clock_.maximumDeltaTime = settings.maximumDeltaTime;
  scenes_.loadFrames = settings.sceneLoadFrames;
}

Runtime::~Runtime() {
  playing_ = false;
  scenes_.UnloadAll();
  // Cleared only after the scenes are unloaded, and before the objects themselves are freed.
  modules_.clear();
  objects_.clear();
  // A later Runtime may have taken over current_; its pointer must survive this one's end.
  if (current_ == this) current_ = nullptr;
}

// Needs an existing Runtime, as the pointer is dereferenced unchecked. Use CurrentOrNull where
// there may be none.
Runtime& Runtime::Current() {
  return *current_;
}
Runtime* Runtime::CurrentOrNull() {
  return current_;
}

// The previous store is destroyed here, so references to it must not be kept across this call.
void Runtime::SetSaveStore(std::unique_ptr<SaveStore> store) {
  save_ = std::move(store);
}

// --- frame ------------------------------------------------------------------

void Runtime::Frame(float realDeltaTime) {
  BeginFrame(realDeltaTime);
  for (auto& m : modules_) m->FrameStarted();

  std::vector<bool> pauses;
  // Swapped out first: a pause reported from inside one of these hooks waits for the next frame
  // instead of growing the vector being walked.
  pauses.swap(pauseEvents_);
  for (bool paused : pauses) {
    Dispatch(kAppPausedList, [paused](Component& c) { c.OnAppPaused(paused); });
  }
  scenes_.Update();

  RunFixedSteps();
  // Placed directly before the Tick dispatch, so a component gets its first tick and its first
  // Tick in the same frame. Its first PhysicsTick comes in a later frame, because the fixed steps
  // have already run.
  RunFirstTicks();
  Dispatch(kTickList, [](Component& c) { c.OnTick(); });

  scheduler_.SetNow(SchedulerTime{clock_.frameCount, clock_.time, clock_.realtimeSinceStartup});
  scheduler_.RunDue();
  delayedCalls_.RunDue(clock_.time);
  for (auto& m : modules_) m->AfterTasks();
  scheduler_.RunReady();

  Dispatch(kLateTickList, [](Component& c) { c.OnLateTick(); });
  for (auto& m : modules_) m->Draw();
  scheduler_.RunEndOfFrame();

  EndFrame();
}

void Runtime::BeginFrame(float realDeltaTime) {
  float real = std::max(0.0f, realDeltaTime);
  ++clock_.frameCount;
  clock_.unscaledDeltaTime = real;
  clock_.realtimeSinceStartup += real;
  // The cap applies before the scale. With a real delta of 0.5, a maximum of 0.1 and a timeScale
  // of 2, deltaTime is 0.2, while realtimeSinceStartup still advances by 0.5. A negative timeScale
  // counts as 0, so game time never runs backwards.
  clock_.deltaTime = std::min(real, clock_.maximumDeltaTime) * std::max(0.0f, clock_.timeScale);
  clock_.time += clock_.deltaTime;
  scheduler_.SetNow(SchedulerTime{clock_.frameCount, clock_.time, clock_.realtimeSinceStartup});
}

void Runtime::RunFixedSteps() {
  const float frameDelta = clock_.deltaTime;
  const double step = clock_.fixedDeltaTime;
  // A step of zero or less would keep the loop below from ever catching up with the frame time.
  if (step <= 0) return;
  clock_.inFixedStep = true;
  // Physics hooks read the fixed step as deltaTime; the frame's own value is put back after the
  // loop.
  clock_.deltaTime = clock_.fixedDeltaTime;
  // A small tolerance keeps a step from being lost to rounding when the frame
  // time equals the fixed step.
  while (clock_.fixedTime + step <= clock_.time + 1e-9) {
    // Time left over carries into the next frame. With a step of 0.02, fixedTime 0 and time 0.05,
    // steps run at 0.02 and 0.04, and the remaining 0.01 waits.
    clock_.fixedTime += step;
    ++clock_.fixedStepCount;
    Dispatch(kPhysicsTickList, [](Component& c) { c.OnPhysicsTick(); });
    for (auto& m : modules_) m->FixedStep(clock_.fixedDeltaTime);
  }
  clock_.inFixedStep = false;
  clock_.deltaTime = frameDelta;
}

void Runtime::RunFirstTicks() {
  // Components enabled by a first tick land in the emptied pending list and wait for the next
  // frame.
  firstTickScratch_.swap(pendingFirstTick_);
  for (const Ref<Component>& ref : firstTickScratch_) {
    Component* c = ref.get();
    // A component switched off and on again before its first tick is queued twice; started_ drops
    // the second entry. One that is off now is dropped too, and Enable queues it again later.
    if (c == nullptr || !c->live_ || c->started_) continue;
    // Set before the hook, so a component that turns itself off and on inside OnFirstTick goes
    // straight to the lists rather than back into the queue.
    c->started_ = true;
    c->OnFirstTick();
    if (c->IsAlive() && c->live_) AddToLists(*c);
  }
  firstTickScratch_.clear();
}

template <class Fn>
void Runtime::Dispatch(int list, Fn&& fn) {
  std::vector<Component*>& items = lists_[list].items;
  // The size is read again each round: components that join during the walk
  // get their call in the same walk.
  for (size_t i = 0; i < items.size(); ++i) {
    // Components that leave during the walk turn their slot into null, so the others keep their
    // positions and none is skipped or called twice. The index, unlike an iterator, survives
    // growth of the vector.
    if (Component* c = items[i]) fn(*c);
  }
}

void Runtime::EndFrame() {
  CompactLists();
  // The sweep runs only after something was destroyed. Dead objects go first together with their
  // components, then single dead components are removed from the objects that remain.
  if (anyDestroyed_) {
    anyDestroyed_ = false;
    std::erase_if(objects_, [](const auto& o) { return !o->IsAlive(); });
    for (auto& o : objects_) {
      std::erase_if(o->components_, [](const auto& c) { return !c->IsAlive(); });
    }
  }
  scenes_.FreeUnloaded();
}

// --- dispatch lists ---------------------------------------------------------

void Runtime::AddToLists(Component& c) {
  for (int list = 0; list < Component::kListCount; ++list) {
    // A slot of 0 or more means the component is already in that list, which makes repeated calls
    // harmless.
    if ((c.hooks_ & Bit(kListHooks[list])) == 0 || c.listSlots_[list] >= 0) continue;
    c.listSlots_[list] = static_cast<int32_t>(lists_[list].items.size());
    lists_[list].items.push_back(&c);
  }
}

void Runtime::RemoveFromLists(Component& c) {
  for (int list = 0; list < Component::kListCount; ++list) {
    int32_t slot = c.listSlots_[list];
    if (slot < 0) continue;
    // Leaves a hole instead of erasing, because a Dispatch may be walking this list right now.
    // CompactLists closes it at the end of the frame.
    lists_[list].items[static_cast<size_t>(slot)] = nullptr;
    ++lists_[list].holes;
    c.listSlots_[list] = -1;
  }
}

void Runtime::CompactLists() {
  for (int list = 0; list < Component::kListCount; ++list) {
    HookList& hookList = lists_[list];
    if (hookList.holes == 0) continue;
    size_t kept = 0;
    // Keeps the call order and rewrites the stored slots: [A, null, B] becomes [A, B], with B's
    // slot going from 2 to 1.
    for (Component* c : hookList.items) {
      if (c == nullptr) continue;
      c->listSlots_[list] = static_cast<int32_t>(kept);
      hookList.items[kept++] = c;
    }
    hookList.items.resize(kept);
    hookList.holes = 0;
  }
}

// --- activation -------------------------------------------------------------

bool Runtime::ComputeActive(const GameObject& object) const {
  // Relies on the parent's stored flag, so a parent must be brought up to date before its
  // children. UpdateActivation walks from the top down for that reason.
  if (!object.activeSelf_ || object.held_ || object.destroying_ || !object.IsAlive()) return false;
  const Transform* parent = object.transform_.parent_;
  return parent == nullptr || parent->owner_->activeInHierarchy_;
}

void Runtime::UpdateActivation(GameObject& object) {
  bool active = ComputeActive(object);
  if (active != object.activeInHierarchy_) {
    // Stored before the hooks run, so components they add to this object see the new state in
    // ComponentAdded.
    object.activeInHierarchy_ = active;
    if (active) {
      ActivateComponents(object);
    } else {
      DeactivateComponents(object);
    }
  }
  // Children follow, even when this object did not change: a build scope
  // that ends releases held children under objects that were already active.
  std::vector<Transform*> children = object.transform_.children_;
  // Walks a copy, since hooks may change the hierarchy. A child that was destroyed or moved
  // elsewhere in the meantime is skipped.
  for (Transform* child : children) {
    if (child->owner_->IsAlive() && child->parent_ == &object.transform_) {
      UpdateActivation(*child->owner_);
    }
  }
}

void Runtime::ActivateComponents(GameObject& object) {
  // Components added by these hooks get their own hooks when they are added.
  const size_t count = object.components_.size();
  // Stops as soon as a hook deactivates the object; components not reached yet get OnCreated at
  // the next activation. A disabled component still gets OnCreated, but not OnActivated.
  for (size_t i = 0; i < count && object.activeInHierarchy_; ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    if (!c.created_) {
      c.created_ = true;
      c.OnCreated();
    }
    if (c.IsAlive() && c.enabled_ && object.activeInHierarchy_) Enable(c);
  }
}

void Runtime::DeactivateComponents(GameObject& object) {
  const size_t count = object.components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    // Done for disabled components as well: clearing only the enabled flag leaves a component's
    // tasks running, while deactivating its object cancels them.
    StopTasks(c);
    if (c.live_) Disable(c);
  }
}

void Runtime::Enable(Component& c) {
  if (c.live_) return;
  // Set before the hook, so OnActivated can switch its own component off: Disable then sees it as
  // live and runs OnDeactivated, and the check below ends this call.
  c.live_ = true;
  c.OnActivated();
  if (!c.IsAlive() || !c.live_) return;
  if (c.started_) {
    AddToLists(c);
  } else {
    pendingFirstTick_.emplace_back(&c);
  }
}

void Runtime::Disable(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  // Leaves the lists before the hook, so a component that re-enables itself in OnDeactivated gets
  // fresh slots.
  RemoveFromLists(c);
  c.OnDeactivated();
}

void Runtime::ComponentAdded(Component& c) {
  GameObject& object = *c.gameObject_;
  if (!object.IsAlive() || object.destroying_) {
    log::Error("A component was added to the destroyed object \"" + object.name_ +
               "\"; it is discarded");
    // Only marked dead, so the caller's reference stays usable until the end of the frame.
    c.MarkDestroyed();
    anyDestroyed_ = true;
    return;
  }
  // On an inactive or held object the hooks wait until ActivateComponents runs.
  if (!object.activeInHierarchy_) return;
  c.created_ = true;
  c.OnCreated();
  if (c.IsAlive() && c.enabled_ && object.activeInHierarchy_) Enable(c);
}

void Runtime::ComponentEnabledChanged(Component& c) {
  // Before OnCreated the flag is merely stored; ActivateComponents reads it when the object wakes.
  if (!c.IsAlive() || !c.created_ || !c.gameObject_->activeInHierarchy_) return;
  if (c.enabled_) {
    Enable(c);
  } else {
    Disable(c);
  }
}

void Runtime::StartOwnedTask(Component& c, ResumableTask<> task) {
  std::vector<std::shared_ptr<RootState>>& tasks = ownedTasks_[&c];
  std::erase_if(tasks, [](const auto& t) { return t->done || t->cancelled; });
  c.hasTasks_ = true;
  // Registered before it starts: its first steps may deactivate its own object.
  auto state = std::make_shared<RootState>();
  tasks.push_back(state);
  // Do not use tasks after this call: the first steps may reach StopTasks, which erases the map
  // entry it refers to.
  scheduler_.Start(std::move(task), state);
}

void Runtime::StopTasks(Component& c) {
  if (!c.hasTasks_) return;
  c.hasTasks_ = false;
  auto it = ownedTasks_.find(&c);
  if (it == ownedTasks_.end()) return;
  for (auto& task : it->second) task->cancelled = true;
  ownedTasks_.erase(it);
}

// --- build scopes -----------------------------------------------------------

Runtime::BuildScope::BuildScope(Runtime& runtime) : runtime_(runtime) {
  ++runtime_.buildDepth_;
}

Runtime::BuildScope::~BuildScope() {
  // Scopes nest; only the end of the outermost one wakes the objects.
  if (--runtime_.buildDepth_ == 0) runtime_.EndBuild();
}

void Runtime::EndBuild() {
  std::vector<Ref<GameObject>> held;
  // Emptied before any hook runs, so a build scope opened by a hook collects its own objects. All
  // held_ flags are cleared before the first wake-up, as a child still held would stay inactive
  // when its parent's walk reaches it.
  held.swap(held_);
  for (const Ref<GameObject>& ref : held) {
    if (GameObject* o = ref.get()) o->held_ = false;
  }
  // Wake each built tree from its topmost object that was built.
  for (const Ref<GameObject>& ref : held) {
    GameObject* o = ref.get();
    if (o == nullptr) continue;
    Transform* parent = o->transform_.parent_;
    // If A and its child B were both built, only A is woken here and the walk down reaches B. An
    // object built under an existing parent counts as topmost.
    bool topmost = parent == nullptr ||
                   std::none_of(held.begin(), held.end(), [parent](const Ref<GameObject>& h) {
                     return h.get() == parent->owner_;
                   });
    if (topmost) UpdateActivation(*o);
  }
}

// --- objects ----------------------------------------------------------------

GameObject& Runtime::CreateObject(std::string name, Transform* parent) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& object = *objects_.back();
  // With no parent, or a destroyed one, the object becomes a root of the active scene.
  if (parent != nullptr && parent->owner_->IsAlive()) {
    object.transform_.parent_ = parent;
    parent->children_.push_back(&object.transform_);
    object.scene_ = parent->owner_->scene_;
  } else {
    object.scene_ = &scenes_.GetActiveScene();
    object.scene_->roots_.push_back(&object);
  }
  // Inside a build scope the object stays inactive, so components added to it get no hooks until
  // the scope ends and the tree is complete.
  if (buildDepth_ > 0) {
    object.held_ = true;
    held_.emplace_back(&object);
  }
  UpdateActivation(object);
  return object;
}

void Runtime::Destroy(GameObject* object) {
  if (object == nullptr || !object->IsAlive() || object->destroying_) return;
  // Makes ComputeActive false, so the next call deactivates the whole tree while it is still
  // attached and alive. OnDestroyed hooks follow only after that.
  object->destroying_ = true;
  UpdateActivation(*object);  // Deactivated hooks of the whole tree
  DetachFromParentOrScene(*object);
  DestroyTree(*object);
  anyDestroyed_ = true;
}

void Runtime::DestroyTree(GameObject& object) {
  object.destroying_ = true;
  // The size is read each round because OnDestroyed may add a component; ComponentAdded marks it
  // dead and the loop passes over it.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (!c.IsAlive()) continue;
    StopTasks(c);
    if (c.created_) c.OnDestroyed();
    // After the hook, so delayed calls made for this component inside OnDestroyed are cancelled
    // too.
    delayedCalls_.CancelAll(&c);
    c.MarkDestroyed();
  }
  object.MarkDestroyed();
  std::vector<Transform*> children = object.transform_.children_;
  for (Transform* child : children) {
    if (child->owner_->IsAlive()) DestroyTree(*child->owner_);
  }
}

void Runtime::Destroy(Component* component) {
  if (component == nullptr || !component->IsAlive()) return;
  StopTasks(*component);
  if (component->live_) Disable(*component);
  if (component->created_) component->OnDestroyed();
  delayedCalls_.CancelAll(component);
  component->MarkDestroyed();
  anyDestroyed_ = true;
}

void Runtime::DontDestroyOnLoad(GameObject& object) {
  GameObject& root = *object.transform_.root()->owner_;
  if (&root != &object) {
    log::Error("\"" + object.name_ + "\" is not a root object; its root \"" + root.name_ +
               "\" is kept across scene changes instead");
  }
  if (root.scene_ == &scenes_.persistentScene()) return;
  // Must come before the scene changes, because detaching finds the root list through the object's
  // current scene_.
  DetachFromParentOrScene(root);
  scenes_.persistentScene().roots_.push_back(&root);
  SetSceneOfTree(root, &scenes_.persistentScene());
}

// An object is listed either in its parent's children or in its scene's roots, and this removes it
// from that one place. scene_ keeps its old value, so the caller must attach the object again.
void Runtime::DetachFromParentOrScene(GameObject& object) {
  Transform& t = object.transform_;
  if (t.parent_ != nullptr) {
    std::erase(t.parent_->children_, &t);
    t.parent_ = nullptr;
  } else if (object.scene_ != nullptr) {
    std::erase(object.scene_->roots_, &object);
  }
}

void Runtime::SetSceneOfTree(GameObject& object, Scene* scene) {
  object.scene_ = scene;
  for (Transform* child : object.transform_.children_) SetSceneOfTree(*child->owner_, scene);
}

void Runtime::Reparent(GameObject& object, Transform* newParent, bool worldPositionStays) {
  Transform& t = object.transform_;
  if (newParent == t.parent_ || !object.IsAlive()) return;
  if (newParent != nullptr && newParent->IsChildOf(t)) {
    log::Error("\"" + object.name_ + "\" cannot become a child of its own descendant");
    return;
  }
  // Read before detaching, since these world values depend on the old parent.
  Vec3 worldPosition = t.position();
  Quat worldRotation = t.rotation();
  Vec3 worldScale = t.lossyScale();
  Scene* scene = object.scene_;
  DetachFromParentOrScene(object);
  if (newParent != nullptr) {
    t.parent_ = newParent;
    newParent->children_.push_back(&t);
    SetSceneOfTree(object, newParent->owner_->scene_);
  } else {
    scene->roots_.push_back(&object);
  }
  if (worldPositionStays) {
    Vec3 parentScale = newParent != nullptr ? newParent->lossyScale() : Vec3(1.0f);
    // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. A parent axis
    // scaled to 0 gives 0 rather than a division by zero.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    t.SetLocalScale(Vec3(div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                         div(worldScale.z, parentScale.z)));
    t.SetRotation(worldRotation);
    t.SetPosition(worldPosition);
  }
  t.Touch();
  // The new parent may differ in activity, so moving an object can run its activation or
  // deactivation hooks.
  UpdateActivation(object);
}

int Runtime::RootSiblingIndex(const GameObject& object) const {
  const auto& roots = object.scene_->roots_;
  return static_cast<int>(std::find(roots.begin(), roots.end(), &object) - roots.begin());
}

void Runtime::SetRootSiblingIndex(GameObject& object, int index) {
  auto& roots = object.scene_->roots_;
  std::erase(roots, &object);
  // Clamped after the removal, so the index counts the other roots only. Moving A to 2 in [A, B,
  // C] gives [B, C, A]; 10 gives the same and -1 puts it first. The object must be a root already.
  size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(roots.size())));
  roots.insert(roots.begin() + static_cast<std::ptrdiff_t>(at), &object);
}

// --- queries ----------------------------------------------------------------

void Runtime::ForEachInTree(GameObject& o, bool includeInactive,
                            const std::function<void(GameObject&)>& fn) const {
  // An inactive object hides its whole subtree from the search. The callback must not create,
  // destroy or move objects, as the child and root lists are walked in place.
  if (!o.IsAlive() || (!includeInactive && !o.activeInHierarchy_)) return;
  fn(o);
  for (Transform* child : o.transform_.children_)
    ForEachInTree(*child->owner_, includeInactive, fn);
}

void Runtime::ForEachObject(bool includeInactive,
                            const std::function<void(GameObject&)>& fn) const {
  for (Scene* scene : scenes_.loadedScenes()) {
    for (GameObject* root : scene->roots_) ForEachInTree(*root, includeInactive, fn);
  }
}

GameObject* Runtime::Find(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& o) {
    // Keeps the first match, parents before their children; the walk itself still runs to the end.
    if (found == nullptr && o.name_ == name) found = &o;
  });
  return found;
}

std::vector<GameObject*> Runtime::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  ForEachObject(false, [&](GameObject& o) {
    if (o.tag_ == tag) found.push_back(&o);
  });
  return found;
}

// --- application and scenes -------------------------------------------------

void Runtime::SetApplicationPaused(bool paused) {
  // Only queued; the next Frame delivers each event in order, so a pause and a resume between two
  // frames both reach the components.
  pauseEvents_.push_back(paused);
}

void Runtime::NotifySceneLoaded(Scene& scene) {
  for (auto& m : modules_) m->SceneLoaded(scene);
}

void Runtime::NotifySceneUnloaded(Scene& scene) {
  for (auto& m : modules_) m->SceneUnloaded(scene);
}

}  // namespace platform
