#pragma once
// The navigation mesh of the loaded map and the path queries over it. One per
// runtime: runtime.AddModule<NavMesh>(), then Build once the map's drivable
// surfaces are known. Queries run on the main thread only (they share one
// Detour query object and its buffers).

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RuntimeModule.h"
#include "platform/nav/NavMeshBuildInput.h"
#include "platform/nav/NavMeshPath.h"

namespace platform {

class NavMesh : public RuntimeModule {
 public:
  NavMesh();
  ~NavMesh() override;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Half size of the box searched around each end of a path for the nearest
  // polygon, m. Wider than the agent radius, since a car may stand closer to a
  // wall than the mesh reaches; tall, since its pivot sits above the road.
  Vec3 pathSearchExtents{3.0f, 4.0f, 3.0f};

  // Replaces the mesh (one tile over the whole input; a 200 x 200 m map takes
  // a fraction of a second). On bad input logs an error line, leaves the mesh
  // empty and returns false.
  bool Build(const NavMeshBuildInput& input);
  bool IsBuilt() const { return mesh_ != nullptr; }

  // Fills path.corners from the mesh points nearest `from` and `to` (searched
  // within pathSearchExtents), both included. Returns false with no corners
  // when either end is off the mesh or no route joins them.
  bool CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const;
  // The point of the mesh nearest `position`, if one lies within maxDistance
  // metres; onMesh is left alone otherwise.
  bool SamplePosition(const Vec3& position, Vec3& onMesh, float maxDistance) const;

 private:
  struct DetourFree {
    void operator()(dtNavMesh* mesh) const;
    void operator()(dtNavMeshQuery* query) const;
  };

  bool NearestPolygon(const Vec3& position, const Vec3& extents, dtPolyRef& polygon,
                      Vec3& nearest) const;

  std::unique_ptr<dtNavMesh, DetourFree> mesh_;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query_;
  dtQueryFilter filter_;
  // Reused by every query so a path per frame allocates nothing.
  mutable std::vector<dtPolyRef> pathPolygons_;
  mutable std::vector<float> straightPath_;
};

}  // namespace platform
