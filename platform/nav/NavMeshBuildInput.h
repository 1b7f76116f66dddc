#pragma once
// What a navigation mesh is built from: the world-space triangles cars may
// drive on, the boxes that cut holes in them (buildings, walls, parked
// props), and the voxel settings. The map builder fills it; NavMesh::Build
// reads it.

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// A solid box cars must keep clear of, in world space.
struct NavMeshObstacle {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.0f};  // metres, each >= 0
  float yaw = 0.0f;        // degrees about +Y; positive turns +Z towards +X
};

struct NavMeshBuildSettings {
  float cellSize = 0.3f;     // horizontal voxel size, m; 0.3-0.5 suits cars
  float cellHeight = 0.1f;   // vertical voxel size, m; fine enough to tell a 0.3 m kerb
  float agentRadius = 1.2f;  // half a car's width plus a margin, m
  float agentHeight = 2.0f;  // clearance a car needs under a roof or bridge, m
  float maxClimb = 0.3f;     // highest step between surfaces a car drives over (a kerb), m
  float maxSlope = 30.0f;    // steepest drivable surface, degrees from horizontal
};

struct NavMeshBuildInput {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;  // three per triangle, either winding
  std::vector<NavMeshObstacle> obstacles;
  NavMeshBuildSettings settings;

  void AddTriangle(const Vec3& a, const Vec3& b, const Vec3& c);
  // A flat axis-aligned rectangle between two corners, at the height of `min`.
  void AddRectangle(const Vec3& min, const Vec3& max);
  // An axis-aligned obstacle between its two corners.
  void AddBox(const Vec3& min, const Vec3& max);
  void AddOrientedBox(const Vec3& center, const Vec3& halfExtents, float yawDegrees);
};

}  // namespace platform
