#pragma once
// The lifecycle hooks the runtime calls on components. A component pays per
// frame only for the hooks it overrides: the runtime dispatches the frame
// hooks from one list per hook.

#include <cstdint>

namespace platform {

enum class Hook : uint8_t {
  Created,        // once, when the object is first active in the hierarchy
  Activated,      // object activity or the enabled flag turned on
  Deactivated,    // ... turned off
  FirstTick,      // once, before the first Tick
  Tick,           // every frame
  LateTick,       // every frame after all Ticks
  PhysicsTick,    // every fixed physics step
  VolumeEntered,  // another collider entered a trigger volume of the object
  VolumeLeft,     // ... left it
  Impact,         // a collision began
  AppPaused,      // the application was paused or resumed
  Destroyed,      // the component or its object is being destroyed
  Count
};

using HookMask = uint32_t;

constexpr HookMask Bit(Hook hook) {
  return HookMask{1} << static_cast<unsigned>(hook);
}

}  // namespace platform
