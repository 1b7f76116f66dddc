#pragma once
// The drivable surfaces of a map: when the map's object first wakes, the
// runtime's navigation mesh is built from them. The input is in the object's
// own frame, so a map placed anywhere navigates where it stands.

#include "platform/core/Component.h"
#include "platform/nav/NavMeshBuildInput.h"

namespace platform {

class NavMeshSurface : public Component {
 public:
  NavMeshBuildInput input;  // local coordinates; obstacles' yaw relative to the object

  void OnCreated() override;

  // Builds the mesh again from the object's current placement.
  bool BuildNavMesh();
};

}  // namespace platform
