#pragma once
// One Detour tile made by Recast's voxel pipeline from drivable triangles and
// obstacle boxes. NavMesh::Build makes one over the whole map.

#include <memory>
#include <string>

#include "platform/nav/NavMeshBuildInput.h"

namespace platform {

struct NavMeshTile {
  // Empty data, and `error` set to the reason, when the input cannot make a mesh.
  static NavMeshTile Build(const NavMeshBuildInput& input, std::string& error);

  // Allocated by Detour; a dtNavMesh takes it over with DT_TILE_FREE_DATA.
  struct DetourFree {
    void operator()(unsigned char* bytes) const;
  };
  std::unique_ptr<unsigned char, DetourFree> data;
  int size = 0;  // bytes
  int polygons = 0;
  int gridWidth = 0;  // cells along X
  int gridDepth = 0;  // cells along Z
};

}  // namespace platform
