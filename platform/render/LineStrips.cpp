/*
 * Draws each enabled line on a layer in the mask as two triangles per segment, widened in the XZ
 * plane and appended to the caller's list.
 */
#include "platform/render/LineStrips.h"

#include "platform/core/GameObject.h"
#include "platform/render/LineRenderer.h"

namespace platform {

void AppendLineStrips(uint32_t cullingMask, std::vector<FlatVertex>& out) {
  for (const LineRenderer* line : LineRenderer::enabledLines()) {
    if ((cullingMask & (1u << line->gameObject().layer())) == 0) continue;
    const std::vector<Vec3>& points = line->positions();
    const float half = line->width * 0.5f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const Vec3 a = points[i];
      const Vec3 b = points[i + 1];
      const Vec3 along = Normalized(Vec3(b.x - a.x, 0.0f, b.z - a.z));
      // A repeated point or a purely vertical step has no direction on the ground to widen across,
      // so it adds nothing.
      if (along == kVec3Zero) continue;
      // A quarter turn in the plane: along (0, 0, 1) gives side (1, 0, 0) times half.
      const Vec3 side = Vec3(along.z, 0.0f, -along.x) * half;
      // Each segment reaches half a width past its ends, so corners close.
      const Vec3 from = a - along * half;
      const Vec3 to = b + along * half;
      for (const Vec3& p :
           {from - side, to - side, to + side, from - side, to + side, from + side}) {
        out.push_back(MakeFlatVertex(p, line->color));
      }
    }
  }
}

}  // namespace platform
