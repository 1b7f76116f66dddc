#pragma once
// GPU copies of the meshes renderers draw, keyed by the shared Mesh: a mesh
// is uploaded the first time it is drawn and its buffers go once the mesh
// itself is gone. Meshes of one shape share their buffers: every mesh is
// fitted into the unit box about the origin, so boxes of any size (roads'
// kerbs, buildings, wheels) are one piece of geometry and draw together,
// each instance scaled back by its own fit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/gl/GlObject.h"

namespace platform {

struct GpuMesh {
  gl::GlVertexArray vertexArray;
  gl::GlBuffer vertices;  // position, normal, uv interleaved
  gl::GlBuffer indices;
  GLsizei indexCount = 0;
  float radius = 0.0f;  // of the fitted geometry about the origin
};

// A sub-mesh's run of the index buffer.
struct IndexRange {
  GLsizei first = 0;
  GLsizei count = 0;
};

class MeshCache {
 public:
  struct Entry {
    std::shared_ptr<GpuMesh> gpu;       // null for a mesh that cannot be drawn
    Mat4 fit{1.0f};                     // fitted geometry to the mesh's own frame
    std::vector<IndexRange> subMeshes;  // at least one while gpu is set
  };

  // The GPU copy, uploading it the first time. A mesh without triangles, or
  // with an index past its vertices (an error line, once), gives null. Sub-mesh
  // starts out of order, past the indices or inside a triangle (an error line,
  // once) leave the mesh one sub-mesh.
  const Entry* Find(const std::shared_ptr<Mesh>& mesh);
  // Lets go of meshes that are gone.
  void Prune();

  size_t meshCount() const { return meshes_.size(); }
  size_t shapeCount() const { return shapes_.size(); }

 private:
  struct Slot {
    std::weak_ptr<Mesh> mesh;
    Entry entry;
  };

  Entry Upload(const Mesh& mesh);

  std::unordered_map<const Mesh*, Slot> meshes_;
  std::unordered_map<uint64_t, std::weak_ptr<GpuMesh>> shapes_;
};

}  // namespace platform
