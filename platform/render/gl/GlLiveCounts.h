#pragma once
// How many GL objects of each kind are alive, counted by the wrappers that
// create and delete them, so a test can show that releasing a scene leaves
// nothing behind on the GPU.

namespace platform::gl {

enum class GlKind { Program, Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Count };

int LiveCount(GlKind kind);
// All kinds together.
int LiveTotal();

// Called by the wrappers only.
void NoteCreated(GlKind kind);
void NoteDeleted(GlKind kind);

}  // namespace platform::gl
