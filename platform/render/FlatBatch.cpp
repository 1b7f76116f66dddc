/*
 * Records the vertex layout once, then refills the same buffer for each non-empty draw. The bound
 * program must read position at location 0 and colour at location 1.
 */
#include "platform/render/FlatBatch.h"

#include <cstddef>

namespace platform {

FlatBatch::FlatBatch() {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  const auto stride = static_cast<GLsizei>(sizeof(FlatVertex));
  glEnableVertexAttribArray(0);
  // The vertex array remembers the buffer bound at this moment, so buffer_ has to be bound first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(FlatVertex, colour)));
  glBindVertexArray(0);
}

int FlatBatch::Draw(const std::vector<FlatVertex>& vertices, GLenum mode) {
  if (vertices.empty()) return 0;
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, buffer_.id());
  // Replaces the storage but not the buffer's name, so the layout recorded in the constructor
  // still holds.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(FlatVertex)),
               vertices.data(), GL_STREAM_DRAW);
  glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  glBindVertexArray(0);
  return 1;
}

}  // namespace platform
