#include "platform/render/gl/GlLiveCounts.h"

#include <array>
#include <cstddef>

namespace platform::gl {
namespace {

// GL runs on the main thread only, so plain counters do.
std::array<int, static_cast<std::size_t>(GlKind::Count)>& Counts() {
  static std::array<int, static_cast<std::size_t>(GlKind::Count)> counts{};
  return counts;
}

}  // namespace

int LiveCount(GlKind kind) {
  return Counts()[static_cast<std::size_t>(kind)];
}

int LiveTotal() {
  int total = 0;
  for (int count : Counts()) total += count;
  return total;
}

void NoteCreated(GlKind kind) {
  ++Counts()[static_cast<std::size_t>(kind)];
}

void NoteDeleted(GlKind kind) {
  --Counts()[static_cast<std::size_t>(kind)];
}

}  // namespace platform::gl
