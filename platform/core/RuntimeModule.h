#pragma once
// An engine service that takes part in the frame (physics, the asset loader,
// audio, the window). Modules are owned by the Runtime and called in the order
// they were added.

namespace platform {

class Scene;

class RuntimeModule {
 public:
  virtual ~RuntimeModule() = default;

  virtual void FrameStarted() {}                       // step 1, before anything else
  virtual void FixedStep(float /*fixedDeltaTime*/) {}  // step 2, after PhysicsTick hooks
  virtual void AfterTasks() {}                         // step 5, after tasks and delayed calls
  virtual void Draw() {}                               // step 6, after LateTick
  virtual void SceneUnloaded(Scene& /*scene*/) {}      // its objects are already destroyed
  virtual void SceneLoaded(Scene& /*scene*/) {}        // built and active
};

}  // namespace platform
