#pragma once
// Base of every game component. Override the hooks the component needs (keep
// the overrides public); the runtime detects them when the component is added.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Hook.h"
#include "platform/core/Object.h"
#include "platform/tasks/ResumableTask.h"

namespace platform {

class Collider;
struct Collision;
class GameObject;
class Runtime;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  // Components live in the component pool (see ComponentPool.h); the sized
  // delete receives the size of the most derived type through the virtual
  // destructor.
  static void* operator new(std::size_t size) { return AllocateComponentMemory(size); }
  static void operator delete(void* memory, std::size_t size) { FreeComponentMemory(memory, size); }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Runtime& runtime() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  HookMask hooks() const { return hooks_; }

  // Frame hooks dispatched from lists: PhysicsTick, Tick, LateTick, AppPaused.
  static constexpr int kListCount = 4;

  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnFirstTick() {}
  virtual void OnTick() {}
  virtual void OnLateTick() {}
  virtual void OnPhysicsTick() {}
  virtual void OnVolumeEntered(Collider& /*other*/) {}
  virtual void OnVolumeLeft(Collider& /*other*/) {}
  virtual void OnImpact(const Collision& /*collision*/) {}
  virtual void OnAppPaused(bool /*paused*/) {}
  virtual void OnDestroyed() {}

  // A task owned by this component: it ends unfinished when the object is
  // deactivated or destroyed (disabling the component alone does not stop it).
  void StartTask(ResumableTask<> task);
  void StopAllTasks();

  // Delayed calls by name on scaled game time. They survive deactivation and
  // end only with the component.
  void InvokeLater(std::string name, float seconds, std::function<void()> fn);
  void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  template <class T>
  T* GetComponent() const;

 private:
  friend class GameObject;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  HookMask hooks_ = 0;
  bool enabled_ = true;
  bool created_ = false;   // Created has run
  bool started_ = false;   // FirstTick has run
  bool live_ = false;      // active and enabled: in the dispatch lists
  bool hasTasks_ = false;  // the runtime keeps its tasks; most components start none
  std::array<int32_t, kListCount> listSlots_{-1, -1, -1, -1};
};

// Which hooks T overrides, found at compile time: naming an inherited member
// function through T yields a pointer to a member of Component.
template <class T>
constexpr HookMask HooksOf() {
  HookMask mask = 0;
  auto add = [&mask](bool overridden, Hook hook) {
    if (overridden) mask |= Bit(hook);
  };
  using C = Component;
  add(!std::is_same_v<decltype(&T::OnCreated), void (C::*)()>, Hook::Created);
  add(!std::is_same_v<decltype(&T::OnActivated), void (C::*)()>, Hook::Activated);
  add(!std::is_same_v<decltype(&T::OnDeactivated), void (C::*)()>, Hook::Deactivated);
  add(!std::is_same_v<decltype(&T::OnFirstTick), void (C::*)()>, Hook::FirstTick);
  add(!std::is_same_v<decltype(&T::OnTick), void (C::*)()>, Hook::Tick);
  add(!std::is_same_v<decltype(&T::OnLateTick), void (C::*)()>, Hook::LateTick);
  add(!std::is_same_v<decltype(&T::OnPhysicsTick), void (C::*)()>, Hook::PhysicsTick);
  add(!std::is_same_v<decltype(&T::OnVolumeEntered), void (C::*)(Collider&)>, Hook::VolumeEntered);
  add(!std::is_same_v<decltype(&T::OnVolumeLeft), void (C::*)(Collider&)>, Hook::VolumeLeft);
  add(!std::is_same_v<decltype(&T::OnImpact), void (C::*)(const Collision&)>, Hook::Impact);
  add(!std::is_same_v<decltype(&T::OnAppPaused), void (C::*)(bool)>, Hook::AppPaused);
  add(!std::is_same_v<decltype(&T::OnDestroyed), void (C::*)()>, Hook::Destroyed);
  return mask;
}

}  // namespace platform
