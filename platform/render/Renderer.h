#pragma once
// Draws the scene after LateTick (step 6 of the frame), from the engine's
// data only: every enabled camera in order of depth into its viewport
// rectangle, the mesh renderers with their materials as they are this
// frame, the sun with its shadow map, ambient light and fog, the sky, lines,
// particles and each camera's blur. Objects moved by fixed steps are drawn
// between their last two step placements. The 3D picture is drawn at the
// render scale and stretched over the output; the UI draws on it after.
//
// A GL context must be current while the renderer lives (the window's).
// With a window, a frame goes:
//   renderer.SetOutputSize(window.drawableWidth(), window.drawableHeight());
//   runtime.Frame(dt);  // events, the game, then Draw (and the UI's drawing after it)
//   WriteScreenshot(...) when one is due, then window.Present().

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/RuntimeModule.h"
#include "platform/render/DrawItem.h"
#include "platform/render/FlatBatch.h"
#include "platform/render/GroundPicture.h"
#include "platform/render/InstanceDrawer.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/TextureCache.h"
#include "platform/render/gl/GlProgram.h"

namespace platform {

class Camera;
class Frustum;
class Light;
class Material;
class Runtime;

struct RendererSettings {
  float renderScale = 1.0f;  // share of the output the 3D picture has, 0.25 to 1
  bool shadows = true;
  int shadowMapSize = 512;       // texels a side
  float shadowDistance = 40.0f;  // m either side of the spot the main camera looks at
  // m of bounding radius: smaller casters (a wheel, a lamp's glass) would
  // shade a few texels of the map at most, so they cast none.
  float smallestShadowCaster = 0.5f;
};

// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;
  int cameras = 0;
  int objectsDrawn = 0;   // mesh renderers drawn, summed over cameras
  int objectsCulled = 0;  // outside a camera's view or past its layer's distance
  int shadowCasters = 0;
  int groundPictures = 0;  // cameras' kept pictures drawn anew
};

class Renderer : public RuntimeModule {
 public:
  explicit Renderer(Runtime& runtime, RendererSettings settings = {});
  ~Renderer() override;

  // Pixels of the picture to draw into (the window's drawable size).
  void SetOutputSize(int width, int height);
  void Draw() override;

  const RenderStats& stats() const { return stats_; }
  const MeshCache& meshes() const { return meshes_; }
  const ParticleSimulation& particles() const { return particles_; }

  RendererSettings settings;

 private:
  struct Sun;
  struct View;
  struct Ambient;

  void Gather(float fraction);
  Sun FindSun() const;
  void FindCamerasToDraw();
  View MakeView(const Camera& camera, float fraction) const;
  void DrawShadows(const View& focus, const Sun& sun);
  void DrawCamera(const Camera& camera, const View& view, const Sun& sun);
  void SetLook(DrawItem& item, const Material& material);
  int PassOf(const DrawItem& item, bool highlights) const;
  static bool Shows(const Camera& camera, const View& view, const Frustum& frustum,
                    const DrawItem& item, uint32_t layers);
  void DrawMeshes(const Camera& camera, const View& view, const Sun& sun, uint32_t layers);
  void DrawMeshesWith(const gl::GlProgram& program, std::vector<uint32_t>& items, bool textured,
                      const View& view, const Sun& sun, int lightCount);
  int GatherLights(const View& view);
  void SetUniforms(const gl::GlProgram& program, const View& view, const Sun& sun,
                   int lightCount) const;
  Ambient AmbientLight() const;
  uint32_t DrawGround(const Camera& camera, const View& view, const Sun& sun);
  void DrawPicture(const Camera& camera, const View& view, const Sun& sun, uint32_t layers,
                   GroundPicture& picture, float reach, int texels);
  void LayPicture(const Camera& camera, const View& view, const GroundPicture& picture);
  uint64_t KeptDigest(const Camera& camera, const View& view, const Sun& sun, uint32_t layers);
  void DrawSky(const View& view);
  void DrawFlat(const View& view, uint32_t layers, bool particles);
  void DrawBlur(const Camera& camera, const View& view);
  void BindTarget() const;
  void Present();

  Runtime& runtime_;
  int outputWidth_ = 1280;
  int outputHeight_ = 720;
  RenderStats stats_;

  static constexpr int kMeshVariants = 16;  // textured, point lights, fog, glossy: each or not
  static constexpr int kPasses = 8;         // textured, glossy, overlay: each or not
  gl::GlProgram meshPrograms_[kMeshVariants];
  gl::GlProgram shadowProgram_;
  gl::GlProgram skyProgram_;
  gl::GlProgram flatProgram_;
  gl::GlProgram blurProgram_;
  gl::GlProgram groundProgram_;
  gl::GlVertexArray emptyVertexArray_;  // for the passes that make their own corners
  MeshCache meshes_;
  TextureCache textures_;
  InstanceDrawer instances_;
  FlatBatch flat_;
  ParticleSimulation particles_;
  // Drawn straight into the window at full scale; into scene_ otherwise.
  RenderTarget scene_{true};
  bool toScene_ = false;
  int targetWidth_ = 1;
  int targetHeight_ = 1;
  RenderTarget blurFrom_{false};
  RenderTarget blurAcross_{false};
  std::unique_ptr<ShadowMap> shadowMap_;
  ShadowMap noShadows_{1};  // all lit: bound when the sun casts none
  bool shadowsDrawn_ = false;
  std::unordered_map<const Camera*, GroundPicture> pictures_;  // of cameras drawn last frame

  std::vector<Camera*> cameras_;
  std::vector<DrawItem> items_;
  std::vector<uint32_t> visible_;  // shadow casters in the sun's view
  std::vector<uint32_t> passes_[kPasses];
  std::vector<const Light*> lights_;
  glm::vec4 lightData_[3][8];  // positions, colours, directions
  std::vector<FlatVertex> flatVertices_;
};

}  // namespace platform
