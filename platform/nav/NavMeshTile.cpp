#include "platform/nav/NavMeshTile.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/nav/Finite.h"

namespace platform {
namespace {

// A single tile; a map larger than this needs tiles.
constexpr int kMaxGridCells = 4096;  // per side: about 1.2 km at 0.3 m cells
constexpr int kMaxVerticesPerPolygon = 6;
constexpr float kMaxSimplificationError = 1.3f;  // cells a simplified edge may stray
constexpr float kMaxEdgeLength = 12.0f;          // m; long edges are split for better corners
constexpr int kMinRegionCells = 8 * 8;           // smaller islands are dropped
constexpr int kMergeRegionCells = 20 * 20;       // smaller regions merge into a neighbour

// Whole cells covering `metres`, with slack for float error (1.2 / 0.3 is 4, not 5).
int CellsCovering(float metres, float cell) {
  return static_cast<int>(std::ceil(metres / cell - 1e-3f));
}
// Whole cells that fit in `metres` (0.3 / 0.1 is 3, not 2).
int CellsWithin(float metres, float cell) {
  return static_cast<int>(std::floor(metres / cell + 1e-3f));
}

std::string SettingsError(const NavMeshBuildSettings& s) {
  auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
  auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0.0f; };
  if (!positive(s.cellSize)) return "the cell size must be above 0";
  if (!positive(s.cellHeight)) return "the cell height must be above 0";
  if (!nonNegative(s.agentRadius)) return "the agent radius must not be negative";
  if (!positive(s.agentHeight)) return "the agent height must be above 0";
  if (!nonNegative(s.maxClimb)) return "the max climb must not be negative";
  if (!(s.maxSlope > 0.0f && s.maxSlope < 90.0f)) return "the max slope must be between 0 and 90";
  return {};
}

std::string InputError(const NavMeshBuildInput& input) {
  if (input.vertices.empty() || input.indices.empty()) return "there are no drivable triangles";
  if (input.indices.size() % 3 != 0) {
    return "the index count " + std::to_string(input.indices.size()) + " is not a multiple of 3";
  }
  for (uint32_t index : input.indices) {
    if (index >= input.vertices.size()) {
      return "index " + std::to_string(index) + " is out of range (" +
             std::to_string(input.vertices.size()) + " vertices)";
    }
  }
  for (const Vec3& v : input.vertices) {
    if (!IsFinite(v)) return "a vertex is not a finite number";
  }
  for (size_t i = 0; i < input.obstacles.size(); ++i) {
    const NavMeshObstacle& o = input.obstacles[i];
    const Vec3& h = o.halfExtents;
    if (!IsFinite(o.center) || !IsFinite(h) || !std::isfinite(o.yaw) || h.x < 0.0f || h.y < 0.0f ||
        h.z < 0.0f) {
      return "obstacle " + std::to_string(i) + " has a non-finite or negative size";
    }
  }
  return SettingsError(input.settings);
}

// Marks the floor under and just below an obstacle as not drivable. Marking
// happens after erosion, so the footprint is grown by the agent radius here.
// Cells count when their centre is inside, so half a cell diagonal more keeps
// every cell the grown box touches; the simplified outline may then stray up
// to kMaxSimplificationError cells back in, which is grown too.
void MarkObstacle(rcContext& ctx, const NavMeshObstacle& o, const NavMeshBuildSettings& s,
                  rcCompactHeightfield& chf) {
  const float grow = s.agentRadius + s.cellSize * (0.71f + kMaxSimplificationError);
  const float hx = o.halfExtents.x + grow;
  const float hz = o.halfExtents.z + grow;
  const Quat turn = Euler(0.0f, o.yaw, 0.0f);
  float verts[4 * 3];
  const Vec2 local[4] = {{-hx, -hz}, {-hx, hz}, {hx, hz}, {hx, -hz}};
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = o.center + Rotate(turn, Vec3(local[i].x, 0.0f, local[i].y));
    verts[i * 3 + 0] = p.x;
    verts[i * 3 + 1] = p.y;
    verts[i * 3 + 2] = p.z;
  }
  // A car cannot fit under a box lower than its height; floors on top of the
  // box (a roof in the surfaces) go too, with two cells for voxel rounding.
  const float bottom = o.center.y - o.halfExtents.y - s.agentHeight;
  const float top = o.center.y + o.halfExtents.y + 2.0f * s.cellHeight;
  rcMarkConvexPolyArea(&ctx, verts, 4, bottom, top, RC_NULL_AREA, chf);
}

template <class T>
using RecastPtr = std::unique_ptr<T, void (*)(T*)>;

}  // namespace

void NavMeshTile::DetourFree::operator()(unsigned char* bytes) const {
  dtFree(bytes);
}

NavMeshTile NavMeshTile::Build(const NavMeshBuildInput& input, std::string& error) {
  error = InputError(input);
  if (!error.empty()) return {};
  const NavMeshBuildSettings& s = input.settings;

  std::vector<float> verts;
  verts.reserve(input.vertices.size() * 3);
  for (const Vec3& v : input.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
  const int vertexCount = static_cast<int>(input.vertices.size());
  const std::vector<int> tris(input.indices.begin(), input.indices.end());
  const int triangleCount = static_cast<int>(tris.size() / 3);

  // Slope by the normal's angle to +Y whichever way the triangle winds: the
  // input holds only drivable surfaces, so a flipped road is still a road.
  const float cosMaxSlope = std::cos(glm::radians(s.maxSlope));
  std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), RC_NULL_AREA);
  for (int t = 0; t < triangleCount; ++t) {
    const Vec3& a = input.vertices[input.indices[t * 3]];
    const Vec3 n = Cross(input.vertices[input.indices[t * 3 + 1]] - a,
                         input.vertices[input.indices[t * 3 + 2]] - a);
    const float length = Magnitude(n);
    if (length > 0.0f && std::abs(n.y) >= cosMaxSlope * length) areas[t] = RC_WALKABLE_AREA;
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = CellsCovering(s.agentHeight, s.cellHeight);
  cfg.walkableClimb = CellsWithin(s.maxClimb, s.cellHeight);
  cfg.walkableRadius = CellsCovering(s.agentRadius, s.cellSize);
  cfg.maxEdgeLen = static_cast<int>(kMaxEdgeLength / s.cellSize);
  cfg.maxSimplificationError = kMaxSimplificationError;
  cfg.minRegionArea = kMinRegionCells;
  cfg.mergeRegionArea = kMergeRegionCells;
  cfg.maxVertsPerPoly = kMaxVerticesPerPolygon;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  rcCalcBounds(verts.data(), vertexCount, cfg.bmin, cfg.bmax);
  // Sized in floats first: a huge map would overflow the integer grid size.
  const float width = (cfg.bmax[0] - cfg.bmin[0]) / s.cellSize;
  const float depth = (cfg.bmax[2] - cfg.bmin[2]) / s.cellSize;
  if (width > kMaxGridCells || depth > kMaxGridCells) {
    auto cells = [](float v) { return std::to_string(std::llround(std::min(v, 1e15f))); };
    error = "the surfaces span " + cells(width) + " x " + cells(depth) +
            " cells; one tile holds at most " + std::to_string(kMaxGridCells) + " a side";
    return {};
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast writes out of bounds when rasterizing into a grid with no cells.
  if (cfg.width < 1 || cfg.height < 1) {
    error = "the surfaces are less than a cell across";
    return {};
  }

  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield(), rcFreeHeightField);
  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield(), rcFreeCompactHeightfield);
  RecastPtr<rcContourSet> contours(rcAllocContourSet(), rcFreeContourSet);
  RecastPtr<rcPolyMesh> mesh(rcAllocPolyMesh(), rcFreePolyMesh);
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail(), rcFreePolyMeshDetail);
  auto failed = [&error](const char* step) {
    error = std::string("Recast could not ") + step;
    return NavMeshTile{};
  };
  if (!solid || !chf || !contours || !mesh || !detail) return failed("allocate its buffers");

  if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs,
                           cfg.ch)) {
    return failed("create the height field");
  }
  if (!rcRasterizeTriangles(&ctx, verts.data(), vertexCount, tris.data(), areas.data(),
                            triangleCount, *solid, cfg.walkableClimb)) {
    return failed("rasterize the surfaces");
  }
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
  if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return failed("compact the height field");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
    return failed("erode by the agent radius");
  }
  for (const NavMeshObstacle& o : input.obstacles) MarkObstacle(ctx, o, s, *chf);
  if (!rcBuildDistanceField(&ctx, *chf)) return failed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    return failed("build regions");
  }
  if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
    return failed("build contours");
  }
  if (contours->nconts == 0) {
    error = "no drivable area is left once the agent radius and the obstacles are taken off";
    return {};
  }
  if (!rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) {
    return failed("build polygons (too many vertices for one tile?)");
  }
  if (!rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                             *detail)) {
    return failed("build the detail mesh");
  }
  // Detour's query filter skips polygons whose flags are all zero.
  for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = 1;

  dtNavMeshCreateParams params{};
  params.verts = mesh->verts;
  params.vertCount = mesh->nverts;
  params.polys = mesh->polys;
  params.polyAreas = mesh->areas;
  params.polyFlags = mesh->flags;
  params.polyCount = mesh->npolys;
  params.nvp = mesh->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, mesh->bmin);
  rcVcopy(params.bmax, mesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "Detour could not make tile data from " + std::to_string(mesh->npolys) + " polygons";
    return {};
  }
  NavMeshTile tile;
  tile.data.reset(data);
  tile.size = size;
  tile.polygons = mesh->npolys;
  tile.gridWidth = cfg.width;
  tile.gridDepth = cfg.height;
  return tile;
}

}  // namespace platform
