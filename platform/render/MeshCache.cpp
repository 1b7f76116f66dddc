/*
 * Turns meshes into GPU buffers, at two levels: one map from mesh to its entry, one from a shape's
 * hash to the buffers that entries share. Find looks up the mesh and, on a miss, has Upload check
 * the indices, fit the vertices into the unit box, hash the result and reuse live buffers with
 * that key or create new ones. Entries own the buffers, while both maps hold only weak references
 * to the meshes and shapes themselves, so Prune can drop what is gone.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Fitted coordinates are kept to 1/4096 of the unit box (under 1 cm on a
// 40 m building), so the same shape at another size hashes alike.
constexpr float kGrid = 4096.0f;

// Hides the small rounding differences left by dividing by the size, which would otherwise change
// the hash: 0.33333 becomes 1365/4096.
float Snap(float v) {
  return std::round(v * kGrid) / kGrid;
}

// Eight floats with no padding between them. Hash reads the struct as raw bytes and Upload hands
// it to GL as it lies, so a new field must not bring in padding and needs its own attribute.
struct Vertex {
  float position[3];
  float normal[3];
  float uv[2];
};

struct Fitted {
  std::vector<Vertex> vertices;
  Mat4 fit{1.0f};
  float radius = 0.0f;
};

// Needs at least one vertex, as front() is read at once; MeshCache::Upload turns empty meshes away
// first.
Fitted Fit(const Mesh& mesh) {
  Vec3 low(mesh.vertices.front()), high(mesh.vertices.front());
  for (const Vec3& v : mesh.vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  const Vec3 centre = (low + high) * 0.5f;
  Vec3 size = high - low;
  for (int a = 0; a < 3; ++a) {
    // Keeps the division below from dividing by zero: a 10 by 4 quad has size (10, 0, 4), is
    // fitted with (10, 1, 4), and its y comes out as 0.
    if (size[a] < 1e-6f) size[a] = 1.0f;  // flat along this axis: nothing to fit
  }
  Fitted out;
  // Scales first, then moves: for a box of size (2, 4, 6) centred on (0, 2, 0), the fitted corner
  // (0.5, -0.5, 0.5) goes to (1, -2, 3) and then to (1, 0, 3).
  out.fit = glm::scale(glm::translate(Mat4(1.0f), centre), size);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vec3 p = (mesh.vertices[i] - centre) / size;
    // The fit's inverse scale turns normals; scaling back in the shader
    // restores them.
    const Vec3 n = i < mesh.normals.size() ? Normalized(mesh.normals[i] * size) : kVec3Up;
    const Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f);
    Vertex v{{Snap(p.x), Snap(p.y), Snap(p.z)}, {Snap(n.x), Snap(n.y), Snap(n.z)}, {uv.x, uv.y}};
    out.radius = std::max(out.radius, Magnitude(Vec3(v.position[0], v.position[1], v.position[2])));
    out.vertices.push_back(v);
  }
  return out;
}

// Order counts: the same corners listed in another sequence feed different bytes, so such meshes
// are not expected to share buffers.
uint64_t Hash(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(vertices.data(), vertices.size() * sizeof(Vertex));
  mix(indices.data(), indices.size() * sizeof(uint32_t));
  return h;
}

std::shared_ptr<GpuMesh> Upload(const std::vector<Vertex>& vertices,
                                const std::vector<uint32_t>& indices, float radius) {
  auto gpu = std::make_shared<GpuMesh>();
  gpu->indexCount = static_cast<GLsizei>(indices.size());
  gpu->radius = radius;
  // Bound before the rest because the vertex array records the index buffer binding and, for each
  // attribute, the array buffer bound when its pointer is set.
  glBindVertexArray(gpu->vertexArray.id());
  glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices.id());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
               vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices.id());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(Vertex, uv)));
  // Instance attributes: their buffer and offset are set for each draw.
  for (GLuint location = 3; location <= 8; ++location) {
    glEnableVertexAttribArray(location);
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(location, 1);
  }
  glBindVertexArray(0);
  return gpu;
}

// The sub-meshes' runs of `indexCount` indices, or one run of them all when
// the starts make no sense.
std::vector<IndexRange> SubMeshes(const Mesh& mesh, size_t indexCount) {
  const auto count = static_cast<GLsizei>(indexCount);
  std::vector<IndexRange> ranges;
  uint32_t first = 0;
  // Each start closes the run before it: starts 36 and 60 in 96 indices give 0 to 36, 36 to 60
  // and, after the loop, 60 to 96. A repeated start gives an empty run, which keeps later
  // sub-meshes at their own material number.
  for (uint32_t start : mesh.subMeshStarts) {
    if (start < first || start > indexCount || start % 3 != 0) {
      log::Error("Mesh \"" + mesh.name + "\" starts a sub-mesh at index " + std::to_string(start) +
                 ", out of order, past its indices or inside a triangle; it is drawn as one");
      return {IndexRange{0, count}};
    }
    ranges.push_back({static_cast<GLsizei>(first), static_cast<GLsizei>(start - first)});
    first = start;
  }
  ranges.push_back({static_cast<GLsizei>(first), count - static_cast<GLsizei>(first)});
  return ranges;
}

}  // namespace

// The pointer leads into the map and holds until the entry is erased, by Prune or by a later Find
// at the same address, so it should not be kept between frames.
const MeshCache::Entry* MeshCache::Find(const std::shared_ptr<Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  // A new mesh may reuse the address of one that is gone.
  if (it != meshes_.end() && it->second.mesh.expired()) {
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    // A mesh that cannot be drawn is stored too, with a null gpu, so it is neither checked nor
    // reported again on later calls.
    it = meshes_.emplace(mesh.get(), Slot{mesh, Upload(*mesh)}).first;
  }
  return it->second.entry.gpu ? &it->second.entry : nullptr;
}

MeshCache::Entry MeshCache::Upload(const Mesh& mesh) {
  if (mesh.vertices.empty() || mesh.indices.size() < 3) return {};
  for (uint32_t index : mesh.indices) {
    if (index >= mesh.vertices.size()) {
      log::Error("Mesh \"" + mesh.name + "\" has index " + std::to_string(index) + " past its " +
                 std::to_string(mesh.vertices.size()) + " vertices; it is not drawn");
      return {};
    }
  }
  // Drops one or two left-over indices that make no full triangle: 38 become 36. The sub-meshes
  // are cut from this shorter count as well.
  std::vector<uint32_t> indices(mesh.indices.begin(),
                                mesh.indices.end() - static_cast<long>(mesh.indices.size() % 3));
  Fitted fitted = Fit(mesh);
  const uint64_t key = Hash(fitted.vertices, indices);
  // A new key creates an empty weak pointer here, which locks to null just as one whose buffers
  // have gone does.
  std::shared_ptr<GpuMesh> gpu = shapes_[key].lock();
  if (!gpu) {
    // Qualified because the member Upload hides the free function of that name.
    gpu = platform::Upload(fitted.vertices, indices, fitted.radius);
    shapes_[key] = gpu;
  }
  return Entry{gpu, fitted.fit, SubMeshes(mesh, indices.size())};
}

void MeshCache::Prune() {
  // Meshes go first: erasing their entries releases the shared buffers, and only then do the
  // shapes nobody uses show as expired.
  std::erase_if(meshes_, [](const auto& slot) { return slot.second.mesh.expired(); });
  std::erase_if(shapes_, [](const auto& shape) { return shape.second.expired(); });
}

}  // namespace platform
