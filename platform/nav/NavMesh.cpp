#include "platform/nav/NavMesh.h"

#include <chrono>
#include <cmath>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "platform/log/Log.h"
#include "platform/nav/Finite.h"
#include "platform/nav/NavMeshTile.h"

namespace platform {
namespace {

constexpr int kMaxSearchNodes = 8192;
constexpr int kMaxPathPolygons = 2048;
// A straight path turns at most once per portal between polygons.
constexpr int kMaxCorners = kMaxPathPolygons + 1;

}  // namespace

void NavMesh::DetourFree::operator()(dtNavMesh* mesh) const {
  dtFreeNavMesh(mesh);
}
void NavMesh::DetourFree::operator()(dtNavMeshQuery* query) const {
  dtFreeNavMeshQuery(query);
}

NavMesh::NavMesh() = default;
NavMesh::~NavMesh() = default;

bool NavMesh::Build(const NavMeshBuildInput& input) {
  // The query refers to the mesh: it goes first.
  query_.reset();
  mesh_.reset();
  const auto started = std::chrono::steady_clock::now();
  auto fail = [](const std::string& reason) {
    log::Error("Navigation mesh not built: " + reason);
    return false;
  };

  std::string error;
  NavMeshTile tile = NavMeshTile::Build(input, error);
  if (!tile.data) return fail(error);

  std::unique_ptr<dtNavMesh, DetourFree> mesh(dtAllocNavMesh());
  if (!mesh || dtStatusFailed(mesh->init(tile.data.get(), tile.size, DT_TILE_FREE_DATA))) {
    return fail("Detour could not load the tile");
  }
  tile.data.release();  // the mesh frees it now
  std::unique_ptr<dtNavMeshQuery, DetourFree> query(dtAllocNavMeshQuery());
  if (!query || dtStatusFailed(query->init(mesh.get(), kMaxSearchNodes))) {
    return fail("Detour could not set up path queries");
  }
  mesh_ = std::move(mesh);
  query_ = std::move(query);
  pathPolygons_.resize(kMaxPathPolygons);
  straightPath_.resize(kMaxCorners * 3);

  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now() - started)
                      .count();
  log::Info("Navigation mesh built: " + std::to_string(tile.polygons) + " polygons on a " +
            std::to_string(tile.gridWidth) + " x " + std::to_string(tile.gridDepth) +
            " cell grid in " + std::to_string(ms) + " ms");
  return true;
}

bool NavMesh::NearestPolygon(const Vec3& position, const Vec3& extents, dtPolyRef& polygon,
                             Vec3& nearest) const {
  polygon = 0;
  if (!IsFinite(position)) return false;
  const dtStatus status = query_->findNearestPoly(glm::value_ptr(position), glm::value_ptr(extents),
                                                  &filter_, &polygon, glm::value_ptr(nearest));
  return dtStatusSucceed(status) && polygon != 0;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) const {
  path.corners.clear();
  if (!IsBuilt()) return false;
  dtPolyRef startPolygon = 0;
  dtPolyRef endPolygon = 0;
  Vec3 start;
  Vec3 end;
  if (!NearestPolygon(from, pathSearchExtents, startPolygon, start) ||
      !NearestPolygon(to, pathSearchExtents, endPolygon, end)) {
    return false;
  }

  int polygonCount = 0;
  const dtStatus found =
      query_->findPath(startPolygon, endPolygon, glm::value_ptr(start), glm::value_ptr(end),
                       &filter_, pathPolygons_.data(), &polygonCount, kMaxPathPolygons);
  // A partial result (DT_PARTIAL_RESULT) stops at the polygon nearest the
  // goal, which may be on another island or across a wall from it: a car sent
  // there never arrives, so it counts as no path. So does a route too long for
  // the buffer, which Detour cuts short of the goal.
  if (dtStatusFailed(found) || dtStatusDetail(found, DT_PARTIAL_RESULT) ||
      dtStatusDetail(found, DT_BUFFER_TOO_SMALL)) {
    return false;
  }

  int cornerCount = 0;
  const dtStatus straightened = query_->findStraightPath(
      glm::value_ptr(start), glm::value_ptr(end), pathPolygons_.data(), polygonCount,
      straightPath_.data(), nullptr, nullptr, &cornerCount, kMaxCorners);
  if (dtStatusFailed(straightened) || cornerCount == 0) return false;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const float* p = &straightPath_[static_cast<size_t>(i) * 3];
    path.corners.emplace_back(p[0], p[1], p[2]);
  }
  return true;
}

bool NavMesh::SamplePosition(const Vec3& position, Vec3& onMesh, float maxDistance) const {
  if (!IsBuilt() || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
  dtPolyRef polygon = 0;
  Vec3 nearest;
  // The search box holds the sphere of maxDistance; its corners are further.
  if (!NearestPolygon(position, Vec3(maxDistance), polygon, nearest) ||
      Distance(position, nearest) > maxDistance) {
    return false;
  }
  onMesh = nearest;
  return true;
}

}  // namespace platform
