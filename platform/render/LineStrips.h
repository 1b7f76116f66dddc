#pragma once
// Every enabled line renderer as flat strips lying on the ground plane,
// `width` metres wide, seen from above (the minimap's route).

#include <cstdint>
#include <vector>

#include "platform/render/FlatBatch.h"

namespace platform {

// Triangles of the lines whose layer is in `cullingMask`.
void AppendLineStrips(uint32_t cullingMask, std::vector<FlatVertex>& out);

}  // namespace platform
