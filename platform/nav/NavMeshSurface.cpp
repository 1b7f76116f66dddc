/*
 * Converts the surfaces and obstacles to world space and hands them to the runtime's NavMesh, once
 * on creation and again on request.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMesh.h"

namespace platform {

void NavMeshSurface::OnCreated() {
  BuildNavMesh();
}

bool NavMeshSurface::BuildNavMesh() {
  auto* mesh = runtime().GetModule<NavMesh>();
  if (mesh == nullptr) {
    log::Error("\"" + name() + "\" has drivable surfaces but the runtime has no navigation mesh");
    return false;
  }
  const Transform& t = transform();
  // Works on a copy: input stays local, so a rebuild does not apply the transform twice.
  NavMeshBuildInput world = input;
  for (Vec3& v : world.vertices) v = t.TransformPoint(v);
  const float yaw = t.eulerAngles().y;
  for (NavMeshObstacle& o : world.obstacles) {
    o.center = t.TransformPoint(o.center);
    o.halfExtents *= t.lossyScale();
    o.yaw += yaw;
  }
  return mesh->Build(world);
}

}  // namespace platform
