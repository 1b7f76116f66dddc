/*
 * Turns canvases into one mesh per Draw call and sends it to OpenGL. DrawWorld and DrawOverlay
 * each clear mesh_, let builder_ append the canvases they pick, and hand a transform to Render,
 * which streams vertices and indices and issues one indexed draw per batch. Page textures mirror
 * the atlas pages by index, and uploaded_ remembers which version of each the GPU holds. The mesh
 * has to be built before the pages are uploaded, so that a page changed while building is current
 * when it is drawn.
 */
#include "platform/ui/UiRenderer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"

namespace platform {
namespace {

// Locations 0, 1 and 2 must match the attribute pointers set up in the constructor, and the
// uniform names in both shaders must match the names looked up through program_.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 colour;
uniform mat4 transform;
out vec2 texel;
out vec4 tint;
void main() {
  texel = uv;
  tint = colour;
  gl_Position = transform * vec4(position, 1.0);
})";

// Pages hold coverage only: the colour comes from the vertex. A picture's
// own colours are tinted by it.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 texel;
in vec4 tint;
uniform sampler2D page;
uniform bool picture;
out vec4 result;
void main() {
  vec4 sampled = texture(page, texel);
  result = picture ? tint * sampled : vec4(tint.rgb, tint.a * sampled.r);
})";

// A failed load of the explicit file falls through to the search by name instead of giving up.
// Null means both ways failed; the constructor then makes no atlas.
std::unique_ptr<Font> FindFont(const UiRendererSettings& settings) {
  if (!settings.fontFile.empty()) {
    if (auto font = Font::Load(settings.fontFile, settings.faceIndex)) return font;
  }
  const std::string found = FindFontFile(settings.fontName, SystemFontFolders());
  if (!found.empty()) {
    if (auto font = Font::Load(found, settings.faceIndex)) return font;
  }
  log::Error("No UI font: " + settings.fontName +
             " was not found under the system font folders; texts are not drawn");
  return nullptr;
}

// Leaves the texture bound, which callers rely on: the glTexImage2D that follows fills this same
// texture. The filter has to be set because GL's default minifying filter expects mipmaps, and
// these textures have level 0 only.
void Configure(const gl::GlTexture& texture) {
  glBindTexture(GL_TEXTURE_2D, texture.id());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // With GL's default repeat mode, linear filtering at a border would blend in texels from the
  // opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// GL state the UI changes, put back afterwards for whoever draws next.
class SavedState {
 public:
  SavedState()
      : depth_(glIsEnabled(GL_DEPTH_TEST) == GL_TRUE),
        blend_(glIsEnabled(GL_BLEND) == GL_TRUE),
        cull_(glIsEnabled(GL_CULL_FACE) == GL_TRUE) {
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite_);
  }
  ~SavedState() {
    Set(GL_DEPTH_TEST, depth_);
    Set(GL_BLEND, blend_);
    Set(GL_CULL_FACE, cull_);
    glDepthMask(depthWrite_);
  }
  // A copy would put the state back a second time, at the end of its own scope.
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  static void Set(GLenum what, bool on) { on ? glEnable(what) : glDisable(what); }
  bool depth_;
  bool blend_;
  bool cull_;
  GLboolean depthWrite_ = GL_TRUE;
};

}  // namespace

// Members are initialised in the header's order, and that order matters: the atlas is made from
// *font_, the builder takes the atlas pointer, and the uniform lookups need a built program_.
// Without a font both atlas_ and the builder's pointer are null.
UiRenderer::UiRenderer(const UiRendererSettings& settings)
    : font_(FindFont(settings)),
      atlas_(font_ != nullptr ? std::make_unique<GlyphAtlas>(*font_, settings.atlasPageSize)
                              : nullptr),
      builder_(atlas_.get()),
      program_(gl::GlProgram::Build("UI", kVertexShader, kFragmentShader)),
      transformUniform_(program_.Uniform("transform")),
      pictureUniform_(program_.Uniform("picture")) {
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  // The index buffer binding is stored in the vertex array, which is why Render can fill the index
  // buffer after binding only the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  // Four bytes, normalised: 255 reaches the shader as 1.0 and 51 as 0.2.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  // Unbound so that later index buffer bindings elsewhere do not change this vertex array.
  glBindVertexArray(0);

  // Full coverage makes sampled.r 1, so whatever is drawn with this texture comes out in its plain
  // vertex colour.
  const uint8_t opaque = 0xFF;
  Configure(blank_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &opaque);
}

// Defined here because unique_ptr needs the complete Font and GlyphAtlas to delete them, and the
// header only declares their names.
UiRenderer::~UiRenderer() = default;

void UiRenderer::DrawWorld(const Runtime& runtime, const Mat4& viewProjection) {
  mesh_.Clear();
  std::vector<Canvas*> canvases = Canvas::RootCanvases(runtime);
  std::erase_if(canvases, [](const Canvas* canvas) {
    return canvas->renderMode != Canvas::RenderMode::WorldSpace;
  });
  // They blend without writing depth, so the farthest go first and nearer
  // ones lie over them; equally far ones keep their drawing order.
  const auto depth = [&viewProjection](const Canvas* canvas) {
    // With a perspective projection, clip-space w is the distance along the view direction, so no
    // separate view matrix is needed. An orthographic one gives equal w throughout, and the stable
    // sort then changes nothing. A canvas is placed as a whole by its own position, not by its
    // elements.
    return (viewProjection * glm::vec4(canvas->transform().position(), 1.0f)).w;
  };
  std::stable_sort(canvases.begin(), canvases.end(),
                   [&depth](const Canvas* a, const Canvas* b) { return depth(a) > depth(b); });
  for (Canvas* canvas : canvases) builder_.Add(*canvas, mesh_);
  Render(viewProjection, true);
}

void UiRenderer::DrawOverlay(const Runtime& runtime, int width, int height) {
  mesh_.Clear();
  const Vec2 size(static_cast<float>(width), static_cast<float>(height));
  for (Canvas* canvas : Canvas::RootCanvases(runtime)) {
    if (canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
    // Written before Add, so the canvas is meshed with this call's size and not with the previous
    // one.
    canvas->screenSize = size;
    builder_.Add(*canvas, mesh_);
  }
  glViewport(0, 0, width, height);
  // y runs down the screen as in UI space.
  Render(glm::ortho(0.0f, size.x, size.y, 0.0f, -1.0f, 1.0f), false);
}

// Sends only the pages whose version differs from the uploaded one, each in full. Textures are
// added as the atlas grows and are not removed before the renderer goes, so indices stay matched.
void UiRenderer::UploadPages() {
  if (atlas_ == nullptr) return;
  const std::vector<GlyphAtlas::Page>& pages = atlas_->pages();
  const int side = atlas_->pageSize();
  // Coverage rows are one byte per texel without padding. GL's default alignment of 4 would step
  // 512 bytes per row on a page 510 wide and shear the glyphs.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (size_t i = 0; i < pages.size(); ++i) {
    // The index cannot run past pages_.size(), because a texture is appended as soon as the first
    // missing index comes up.
    if (i == pages_.size()) {
      pages_.emplace_back();
      uploaded_.push_back(0);
      Configure(pages_.back());
      // The null pointer only reserves storage, which glTexSubImage2D below needs to exist
      // already.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    }
    if (uploaded_[i] == pages[i].version) continue;
    glBindTexture(GL_TEXTURE_2D, pages_[i].id());
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, side, side, GL_RED, GL_UNSIGNED_BYTE,
                    pages[i].coverage.data());
    uploaded_[i] = pages[i].version;
  }
}

// A negative page turns into a huge index in the cast, so it falls back to blank_ just like an
// index beyond the end.
GLuint UiRenderer::PageTexture(int page) const {
  const auto i = static_cast<size_t>(page);
  return i < pages_.size() ? pages_[i].id() : blank_.id();
}

// Needs program_ in use and texture unit 0 active, since both calls act on the current GL state.
// The flag makes the shader take all four channels of a picture but only the red one of a page.
void UiRenderer::Bind(const UiSource& source) {
  const bool picture = source.picture != nullptr;
  glUniform1i(pictureUniform_, picture ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, picture ? pictures_.Find(source.picture) : PageTexture(source.page));
}

void UiRenderer::Render(const Mat4& transform, bool depthTested) {
  drawCalls_ = 0;
  // Comes before the early return, so unused pictures are let go even by calls that draw nothing.
  pictures_.Prune();
  if (mesh_.indices.empty() || !program_.valid()) return;
  UploadPages();
  // Must be taken before the first change below; its destructor restores the state when Render
  // returns.
  SavedState saved;
  depthTested ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
  // Off in both modes: a translucent quad that wrote depth could hide later ones that should blend
  // with it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);  // a y-down projection turns the quads round
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  program_.Use();
  glUniformMatrix4fv(transformUniform_, 1, GL_FALSE, glm::value_ptr(transform));
  // The sampler reads unit 0, which is made active next and is where Bind puts each batch's
  // texture.
  glUniform1i(program_.Uniform("page"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_.id());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
  // Both buffers get a new store on every call, so any mesh size fits and the driver need not wait
  // for draws still reading the old data.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_.vertices.size() * sizeof(UiVertex)),
               mesh_.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh_.indices.size() * sizeof(uint32_t)),
               mesh_.indices.data(), GL_STREAM_DRAW);
  for (const UiBatch& batch : mesh_.batches) {
    Bind(batch.source);
    // With an index buffer bound, the last argument is a byte offset, not an address: firstIndex 6
    // becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(batch.firstIndex * sizeof(uint32_t)));
    ++drawCalls_;
  }
  glBindVertexArray(0);
}

}  // namespace platform
