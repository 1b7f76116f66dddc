// Mesh builders: every triangle of a closed solid winds counter-clockwise
// seen from outside, agrees with its vertex normals, and the solid fills the
// box it was asked for.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Mesh.h"

namespace {

using platform::Mesh;
using platform::Vec3;

// Compares generated meshes with a description of the solid they should be: its bounding corners
// and its triangle count. Each test fills a Solid and hands it to ExpectClosedSolid, which checks
// array sizes first, then the bounds, then each triangle against its normals. The last test only
// counts triangles.
struct Solid {
  std::string name;
  std::shared_ptr<Mesh> mesh;
  Vec3 low;
  Vec3 high;
  int triangles;
};

void ExpectClosedSolid(const Solid& s) {
  SCOPED_TRACE(s.name);
  const Mesh& m = *s.mesh;
  // These stop the check on failure because the loop below uses one index for both vertices and
  // normals, and reads indices in threes.
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.uvs.size(), m.vertices.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  EXPECT_EQ(static_cast<int>(m.indices.size() / 3), s.triangles);
  // Starting from reversed extremes lets the first vertex replace both corners.
  Vec3 low(1e9f), high(-1e9f);
  for (const Vec3& v : m.vertices) {
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  EXPECT_NEAR(glm::length(low - s.low), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(high - s.high), 0.0f, 1e-4f);
  const Vec3 middle = (s.low + s.high) * 0.5f;
  for (size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = m.vertices[m.indices[t]];
    const Vec3 b = m.vertices[m.indices[t + 1]];
    const Vec3 c = m.vertices[m.indices[t + 2]];
    // The length is twice the triangle's area, so 0 means its corners coincide or lie in a line;
    // swapping two corners would flip the direction.
    const Vec3 facing = platform::Cross(b - a, c - a);
    ASSERT_GT(glm::length(facing), 0.0f) << "triangle " << t / 3 << " has no area";
    for (size_t k = 0; k < 3; ++k) {
      const Vec3 n = m.normals[m.indices[t + k]];
      EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
      EXPECT_GT(platform::Dot(facing, n), 0.0f) << "triangle " << t / 3 << " winds inwards";
    }
    EXPECT_GT(platform::Dot(facing, (a + b + c) / 3.0f - middle), 0.0f)
        << "triangle " << t / 3 << " faces into the solid";
  }
}

TEST(Mesh, BuildersMakeClosedSolidsFacingOutwards) {
  const Vec3 at(1.0f, 2.0f, 3.0f);
  // A prism of n sides has two triangles per side and n - 2 per cap, so 8 sides give 16 + 12 = 28.
  // The ramp has three four-cornered faces and two triangular ends, 8 in all.
  const Solid solids[] = {
      {"box", Mesh::Box(Vec3(2.0f, 4.0f, 6.0f), at), at - Vec3(1, 2, 3), at + Vec3(1, 2, 3), 12},
      // Eight sides: the rim reaches the box's faces at four of its corners.
      {"cylinder", Mesh::Cylinder(0.5f, 2.0f, 8, at), at - Vec3(0.5f, 1, 0.5f),
       at + Vec3(0.5f, 1, 0.5f), 8 * 2 + 2 * 6},
      {"ramp", Mesh::Ramp(Vec3(4.0f, 1.0f, 8.0f), at), at - Vec3(2, 0.5f, 4), at + Vec3(2, 0.5f, 4),
       3 * 2 + 2},
  };
  for (const Solid& s : solids) ExpectClosedSolid(s);
}

TEST(Mesh, AWheelIsACylinderTurnedOntoTheAxle) {
  auto wheel = std::make_shared<Mesh>("Wheel");
  // The quarter turn about Z lays the cylinder's length along X: half of 0.3 becomes the 0.15 in
  // X, and the radius fills Y and Z.
  wheel->AddCylinder(0.4f, 0.3f, 12, Vec3(0.0f), platform::Euler(0.0f, 0.0f, 90.0f));
  ExpectClosedSolid(
      {"wheel", wheel, Vec3(-0.15f, -0.4f, -0.4f), Vec3(0.15f, 0.4f, 0.4f), 12 * 2 + 2 * 10});
}

TEST(Mesh, TooFewSegmentsMakeATriangularPrism) {
  // One segment is raised to three: 6 side triangles plus one for each cap make 8.
  auto prism = Mesh::Cylinder(1.0f, 1.0f, 1);
  EXPECT_EQ(prism->indices.size() / 3, 3u * 2 + 2);
}

}  // namespace
