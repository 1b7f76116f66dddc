#pragma once
// Draws the UI with OpenGL: every active canvas of the runtime, each as a few
// batched draw calls out of one vertex and one index buffer. Screen canvases
// go over the whole drawable with their scale following its size (their
// screenSize is kept current here); world-space canvases go through a
// camera's view-projection, depth tested against the scene drawn before,
// farthest first so nearer ones lie over them.
// Images' pictures go to the GPU the first time they are drawn and are let
// go once nothing holds them.
// Text uses the font found at start: UiRendererSettings::fontFile when given,
// otherwise the file `fontName` under the system font folders. Without one,
// one log line says so and texts are left out.
//
// Needs a current GL 3.3 core context for its whole life.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/TextureCache.h"
#include "platform/render/gl/GlObject.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiMeshBuilder.h"

namespace platform {

class Canvas;
class Font;
class GlyphAtlas;
class Runtime;

struct UiRendererSettings {
  std::string fontFile;  // a path, tried before the search
  std::string fontName = "wqy-microhei.ttc";
  int faceIndex = 0;
  int atlasPageSize = 1024;
};

class UiRenderer {
 public:
  explicit UiRenderer(const UiRendererSettings& settings = {});
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // After the 3D scene, into the same viewport.
  void DrawWorld(const Runtime& runtime, const Mat4& viewProjection);
  // Last, over everything; sets the viewport to the whole drawable.
  void DrawOverlay(const Runtime& runtime, int width, int height);

  bool hasFont() const { return atlas_ != nullptr; }
  GlyphAtlas* atlas() const { return atlas_.get(); }
  int drawCalls() const { return drawCalls_; }  // of the last Draw call

 private:
  void Render(const Mat4& transform, bool depthTested);
  void UploadPages();
  GLuint PageTexture(int page) const;
  void Bind(const UiSource& source);

  std::unique_ptr<Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  UiMeshBuilder builder_;
  UiMesh mesh_;
  gl::GlProgram program_;
  gl::GlVertexArray vertexArray_;
  gl::GlBuffer vertices_;
  gl::GlBuffer indices_;
  gl::GlTexture blank_;  // one opaque texel: page 0 when there is no font
  std::vector<gl::GlTexture> pages_;
  std::vector<uint32_t> uploaded_;  // version of each page on the GPU
  TextureCache pictures_;
  GLint transformUniform_ = -1;
  GLint pictureUniform_ = -1;
  int drawCalls_ = 0;
};

}  // namespace platform
