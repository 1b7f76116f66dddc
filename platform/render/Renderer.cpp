#include "platform/render/Renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/BlurEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/LineStrips.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderSources.h"

namespace platform {
namespace {

constexpr int kMostLights = 8;              // point and spot lights per camera, the nearest
constexpr float kParticleSize = 0.06f;      // m
constexpr float kBlurTexelsPerSize = 6.0f;  // at 720 lines, for a blur size of 1
constexpr float kSkyLight = 0.4f;           // share of the sky's colour that lights surfaces
constexpr int kSkyCells = 8;                // the sky grid's cells a side, as its shader has them
const Color kGroundColour{0.33f, 0.31f, 0.29f, 1.0f};  // below the horizon, unless the sky says
// A camera keeps a ground picture only while it looks this near straight down.
constexpr float kStraightDown = 0.999f;
// Share of the ground a view spans that its kept picture holds beyond it:
// how far the camera travels before the picture is drawn anew.
constexpr float kTravelShare = 0.1f;
constexpr int kMostPictureTexels = 2048;

// Mesh program variants, by bit: 1 textured, 2 point and spot lights, 4 fog,
// 8 a highlight from the sun.
constexpr int kTextured = 1;
constexpr int kPointLights = 2;
constexpr int kFog = 4;
constexpr int kGlossy = 8;
constexpr int kOverlayPasses = 4;  // passes_ from here on draw overlays

std::string VariantDefines(int variant) {
  std::string defines;
  if ((variant & kTextured) != 0) defines += "#define TEXTURED\n";
  if ((variant & kPointLights) != 0) defines += "#define POINT_LIGHTS\n";
  if ((variant & kFog) != 0) defines += "#define FOG\n";
  if ((variant & kGlossy) != 0) defines += "#define GLOSSY\n";
  return defines;
}

// A colour times an 8-bit texel, as the shader multiplies a texture in.
Color Tinted(const Color& c, const Color32& texel) {
  constexpr float kUnit = 1.0f / 255.0f;
  return {c.r * texel.r * kUnit, c.g * texel.g * kUnit, c.b * texel.b * kUnit, c.a};
}

Vec3 Rgb(const Color& c) {
  return Vec3(c.r, c.g, c.b);
}

gl::GlProgram Build(const char* name, const char* vertex, const char* fragment,
                    const char* defines = "") {
  return gl::GlProgram::Build(name, shaders::Source(vertex, defines),
                              shaders::Source(fragment, defines));
}

// The sky's colours, as the sky pass draws them and as they light surfaces.
struct SkyColours {
  Vec3 zenith;
  Vec3 ground;
  float exposure;
};

// The sky material's colour is the zenith; "_GroundColor" (when set) lies
// below the horizon and "_Exposure" (1 when unset) brightens or darkens it
// all, as the day and night cycle drives it.
SkyColours SkyOf(const Material& sky) {
  const Color groundColour = sky.GetColor("_GroundColor");
  return SkyColours{Rgb(sky.color),
                    groundColour == Color::clear ? Rgb(kGroundColour) : Rgb(groundColour),
                    sky.HasFloat("_Exposure") ? std::max(sky.GetFloat("_Exposure"), 0.0f) : 1.0f};
}

float LargestScale(const Mat4& m) {
  return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                             glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

bool Covers(const ViewportRect& outer, const ViewportRect& inner) {
  return outer.x <= inner.x && outer.y <= inner.y &&
         outer.x + outer.width >= inner.x + inner.width &&
         outer.y + outer.height >= inner.y + inner.height;
}

void SetMatrix(const gl::GlProgram& program, const char* name, const Mat4& m) {
  glUniformMatrix4fv(program.Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(const gl::GlProgram& program, const char* name, const Vec3& v) {
  glUniform3f(program.Uniform(name), v.x, v.y, v.z);
}

// FNV-1a over words, with numbers rounded to a 1/1024th: a drift too small
// to show leaves the digest as it was. Adding and taking away 1.5 * 2^23
// rounds to a whole number (below 2^22 1024ths), cheaper than a call per number.
class Digest {
 public:
  void Add(uint64_t word) { value_ = (value_ ^ word) * 1099511628211ull; }
  void Add(float v) {
    constexpr float kRounder = 12582912.0f;
    Add(uint64_t{std::bit_cast<uint32_t>((v * 1024.0f + kRounder) - kRounder)});
  }
  void Add(const Vec3& v) {
    for (int i = 0; i < 3; ++i) Add(v[i]);
  }
  void Add(const glm::vec4& v) {
    for (int i = 0; i < 4; ++i) Add(v[i]);
  }
  void Add(const Color& c) { Add(glm::vec4(c.r, c.g, c.b, c.a)); }
  void Add(const Mat4& m) {
    for (int i = 0; i < 4; ++i) Add(m[i]);
  }
  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 14695981039346656037ull;
};

}  // namespace

struct Renderer::Sun {
  Vec3 towards{0.0f, 1.0f, 0.0f};  // unit, to the sun
  Vec3 colour{0.0f};               // colour times intensity
  bool shadows = false;
};

// Sky light on faces looking up and down, and fog.
struct Renderer::Ambient {
  Vec3 fromSky{0.0f};
  Vec3 fromGround{0.0f};
  Vec3 fogColour{0.0f};
  float fogDensity = 0.0f;  // 0: no fog
};

struct Renderer::View {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Mat4 viewProjection{1.0f};
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  int x = 0, y = 0, width = 1, height = 1;  // pixels of the scene picture
  float cullHeight = 1.0f;  // pixels high of the camera's picture, that sizes what is culled
  bool shadows = false;     // the sun's shadow map is drawn and the camera shows it
};

Renderer::Renderer(Runtime& runtime, RendererSettings s)
    : settings(s),
      runtime_(runtime),
      shadowProgram_(Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment)),
      skyProgram_(Build("sky", shaders::kSkyVertex, shaders::kSkyFragment)),
      flatProgram_(Build("flat", shaders::kFlatVertex, shaders::kFlatFragment)),
      blurProgram_(Build("blur", shaders::kBlurVertex, shaders::kBlurFragment)),
      groundProgram_(Build("ground", shaders::kGroundVertex, shaders::kGroundFragment)) {
  for (int v = 0; v < kMeshVariants; ++v) {
    meshPrograms_[v] =
        Build("mesh", shaders::kMeshVertex, shaders::kMeshFragment, VariantDefines(v).c_str());
    meshPrograms_[v].Use();
    glUniform1i(meshPrograms_[v].Uniform("albedo"), 0);
    glUniform1i(meshPrograms_[v].Uniform("shadowMap"), 1);
  }
  glUseProgram(0);
}

Renderer::~Renderer() = default;

void Renderer::SetOutputSize(int width, int height) {
  outputWidth_ = std::max(width, 1);
  outputHeight_ = std::max(height, 1);
}

void Renderer::Draw() {
  stats_ = RenderStats{};
  meshes_.Prune();
  textures_.Prune();
  const Clock& clock = runtime_.clock();
  const float fraction = clock.FixedStepFraction();
  particles_.Step(clock.deltaTime);
  Gather(fraction);

  const float scale = std::clamp(settings.renderScale, 0.25f, 1.0f);
  toScene_ = scale < 1.0f;
  targetWidth_ = outputWidth_;
  targetHeight_ = outputHeight_;
  if (toScene_) {
    scene_.Resize(static_cast<int>(std::lround(static_cast<float>(outputWidth_) * scale)),
                  static_cast<int>(std::lround(static_cast<float>(outputHeight_) * scale)));
    targetWidth_ = scene_.width();
    targetHeight_ = scene_.height();
  }
  const Sun sun = FindSun();
  FindCamerasToDraw();
  shadowsDrawn_ = false;
  if (!cameras_.empty() && settings.shadows && sun.shadows) {
    const Camera* main = Camera::main();
    const Camera& focus = main != nullptr && main->isActiveAndEnabled() ? *main : *cameras_.back();
    DrawShadows(MakeView(focus, fraction), sun);
  }
  BindTarget();
  glViewport(0, 0, targetWidth_, targetHeight_);
  glDisable(GL_SCISSOR_TEST);
  // Black where no camera draws; a first camera that fills the screen
  // itself leaves nothing to clear.
  const bool filled = !cameras_.empty() &&
                      cameras_.front()->clearFlags != Camera::ClearFlags::Depth &&
                      Covers(cameras_.front()->rect, ViewportRect{});
  if (!filled) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* camera : cameras_) DrawCamera(*camera, MakeView(*camera, fraction), sun);
  stats_.cameras = static_cast<int>(cameras_.size());
  std::erase_if(pictures_, [this](const auto& entry) {
    return std::find(cameras_.begin(), cameras_.end(), entry.first) == cameras_.end();
  });
  Present();
}

// An item for each material: material i on sub-mesh i, the extra ones over
// the last sub-mesh.
void Renderer::Gather(float fraction) {
  items_.clear();
  for (MeshRenderer* renderer : MeshRenderer::enabledRenderers()) {
    if (!renderer->mesh || renderer->materials.empty()) continue;
    const MeshCache::Entry* entry = meshes_.Find(renderer->mesh);
    if (entry == nullptr) continue;
    DrawItem item;
    item.mesh = entry->gpu.get();
    item.model = renderer->transform().InterpolatedLocalToWorldMatrix(fraction) * entry->fit;
    item.centre = Vec3(item.model[3]);
    item.radius = entry->gpu->radius * LargestScale(item.model);
    item.layer = renderer->gameObject().layer();
    const size_t subMeshes = entry->subMeshes.size();
    for (size_t i = 0; i < renderer->materials.size(); ++i) {
      const Material* material = renderer->materials[i].get();
      const IndexRange& range = entry->subMeshes[std::min(i, subMeshes - 1)];
      if (material == nullptr || range.count == 0) continue;
      item.firstIndex = range.first;
      item.indexCount = range.count;
      item.overlay = i >= subMeshes;
      item.castShadows = renderer->castShadows && !item.overlay;
      SetLook(item, *material);
      items_.push_back(item);
    }
  }
}

// Read every frame: a recolour shows at once. A one-pixel texture is a colour:
// multiplied into the material's, it spares every pixel drawn a texture read.
void Renderer::SetLook(DrawItem& item, const Material& material) {
  item.colour = material.color;
  const Texture* texture = material.mainTexture.get();
  if (texture != nullptr && texture->width == 1 && texture->height == 1) {
    item.texture = textures_.white();
    if (!texture->pixels.empty()) item.colour = Tinted(item.colour, texture->pixels[0]);
  } else {
    item.texture = textures_.Find(material.mainTexture);
  }
  item.emission = material.GetColor(Material::kEmissionColor);
  item.glossiness = Clamp01(material.GetFloat(Material::kGlossiness));
}

Renderer::Sun Renderer::FindSun() const {
  const Light* brightest = nullptr;
  for (const Light* light : Light::enabledLights()) {
    if (light->type != Light::Type::Directional) continue;
    if (brightest == nullptr || light->intensity > brightest->intensity) brightest = light;
  }
  Sun sun;
  if (brightest == nullptr) return sun;
  sun.towards = -brightest->transform().forward();
  sun.colour = Rgb(brightest->color) * std::max(brightest->intensity, 0.0f);
  sun.shadows = brightest->shadows && sun.colour != Vec3(0.0f);
  return sun;
}

// In order of depth; a camera whose rectangle a later, clearing camera
// covers whole draws nothing anyone sees and is left out.
void Renderer::FindCamerasToDraw() {
  cameras_ = Camera::allCameras();
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Kept cameras move down over ones already looked at; only later ones are read.
  size_t kept = 0;
  for (size_t i = 0; i < cameras_.size(); ++i) {
    const Camera* camera = cameras_[i];
    const bool hidden = std::any_of(cameras_.begin() + static_cast<long>(i) + 1, cameras_.end(),
                                    [camera](const Camera* above) {
                                      return above->clearFlags != Camera::ClearFlags::Depth &&
                                             Covers(above->rect, camera->rect);
                                    });
    if (!hidden) cameras_[kept++] = cameras_[i];
  }
  cameras_.resize(kept);
}

Renderer::View Renderer::MakeView(const Camera& camera, float fraction) const {
  View v;
  const ViewportRect r = camera.rect;
  const auto w = static_cast<float>(targetWidth_);
  const auto h = static_cast<float>(targetHeight_);
  v.x = static_cast<int>(std::lround(Clamp01(r.x) * w));
  v.y = static_cast<int>(std::lround(Clamp01(r.y) * h));
  v.width = std::max(1, static_cast<int>(std::lround(Clamp01(r.x + r.width) * w)) - v.x);
  v.height = std::max(1, static_cast<int>(std::lround(Clamp01(r.y + r.height) * h)) - v.y);
  v.cullHeight = static_cast<float>(v.height);
  const Transform& t = camera.transform();
  v.position = t.InterpolatedPosition(fraction);
  const Quat rotation = t.InterpolatedRotation(fraction);
  v.forward = Rotate(rotation, kVec3Forward);
  v.view = Camera::WorldToViewMatrix(v.position, rotation);
  v.projection =
      camera.ProjectionMatrix(static_cast<float>(v.width) / static_cast<float>(v.height));
  v.viewProjection = v.projection * v.view;
  v.shadows = shadowsDrawn_ && camera.sunShadows;
  return v;
}

void Renderer::DrawShadows(const View& focus, const Sun& sun) {
  if (!shadowMap_ || shadowMap_->size() != settings.shadowMapSize) {
    shadowMap_ = std::make_unique<ShadowMap>(std::max(settings.shadowMapSize, 64));
  }
  const float half = std::max(settings.shadowDistance, 1.0f);
  shadowMap_->Fit(focus.position + focus.forward * half * 0.8f, sun.towards, half);
  const Frustum volume(shadowMap_->viewProjection());
  visible_.clear();
  for (uint32_t i = 0; i < items_.size(); ++i) {
    const DrawItem& item = items_[i];
    if (item.castShadows && item.radius >= settings.smallestShadowCaster &&
        volume.Intersects(item.centre, item.radius)) {
      visible_.push_back(i);
    }
  }
  stats_.shadowCasters = static_cast<int>(visible_.size());
  shadowMap_->BeginDrawing();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  // Only faces turned away from the sun: a closed solid still casts its
  // shadow, a ground plane casts none (nothing lies under it), and lit
  // faces do not shadow themselves. The sun's view is not mirrored as a
  // camera's is, so its front faces wind the other way.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glCullFace(GL_FRONT);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadowProgram_.Use();
  SetMatrix(shadowProgram_, "viewProjection", shadowMap_->viewProjection());
  stats_.drawCalls += instances_.Draw(items_, visible_, false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  shadowsDrawn_ = true;
}

void Renderer::DrawCamera(const Camera& camera, const View& view, const Sun& sun) {
  BindTarget();
  glViewport(view.x, view.y, view.width, view.height);
  glScissor(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
  const RenderSettings* scene = runtime_.GetModule<RenderSettings>();
  const bool sky = camera.clearFlags == Camera::ClearFlags::Skybox && scene != nullptr &&
                   scene->skybox != nullptr;
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (camera.clearFlags != Camera::ClearFlags::Depth && !sky) {
    const Color& c = camera.backgroundColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glDepthMask(GL_TRUE);
  glClear(clear);
  const uint32_t laid = DrawGround(camera, view, sun);
  DrawMeshes(camera, view, sun, camera.cullingMask & ~laid);
  if (sky) DrawSky(view);
  DrawFlat(view, camera.cullingMask & ~laid, true);
  DrawBlur(camera, view);
  glDisable(GL_SCISSOR_TEST);
}

// Which of passes_ an item goes to, by bit: 1 textured, 2 glossy, 4 overlay.
int Renderer::PassOf(const DrawItem& item, bool highlights) const {
  return (item.texture != textures_.white() ? 1 : 0) |
         (highlights && item.glossiness > 0.0f ? 2 : 0) | (item.overlay ? 4 : 0);
}

bool Renderer::Shows(const Camera& camera, const View& view, const Frustum& frustum,
                     const DrawItem& item, uint32_t layers) {
  if ((layers & (1u << item.layer)) == 0) return false;
  if (!frustum.Intersects(item.centre, item.radius)) return false;
  const float distance = Distance(view.position, item.centre);
  return distance - item.radius <= camera.CullDistance(item.layer) &&
         camera.PixelsAcross(item.radius, distance, view.cullHeight) >= camera.smallestPixels;
}

void Renderer::DrawMeshes(const Camera& camera, const View& view, const Sun& sun, uint32_t layers) {
  const Frustum frustum(view.viewProjection);
  for (std::vector<uint32_t>& pass : passes_) pass.clear();
  int drawn = 0;
  for (uint32_t i = 0; i < items_.size(); ++i) {
    if (!Shows(camera, view, frustum, items_[i], layers)) continue;
    passes_[PassOf(items_[i], camera.highlights)].push_back(i);
    ++drawn;
  }
  stats_.objectsDrawn += drawn;
  stats_.objectsCulled += static_cast<int>(items_.size()) - drawn;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // counter-clockwise in the engine's space turns clockwise in GL's
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, view.shadows ? shadowMap_->texture() : noShadows_.texture());
  const int lightCount = GatherLights(view);
  const RenderSettings* scene = runtime_.GetModule<RenderSettings>();
  const int variant =
      (lightCount > 0 ? kPointLights : 0) | (scene != nullptr && scene->fog ? kFog : 0);
  // Glossy things first: mostly the cars, and nearest of all the player's, whose pixels then
  // spare the road and walls behind them their shading.
  constexpr int kOrder[kPasses] = {2, 3, 0, 1, 6, 7, 4, 5};
  for (int pass : kOrder) {
    // Overlays lie on geometry already drawn: they win where its depth equals theirs.
    if (pass == kOverlayPasses + 2) glDepthFunc(GL_LEQUAL);
    const bool textured = (pass & 1) != 0;
    const int program = variant | (textured ? kTextured : 0) | ((pass & 2) != 0 ? kGlossy : 0);
    DrawMeshesWith(meshPrograms_[program], passes_[pass], textured, view, sun, lightCount);
  }
  glDepthFunc(GL_LESS);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

void Renderer::DrawMeshesWith(const gl::GlProgram& program, std::vector<uint32_t>& items,
                              bool textured, const View& view, const Sun& sun, int lightCount) {
  if (items.empty()) return;
  program.Use();
  SetUniforms(program, view, sun, lightCount);
  stats_.drawCalls += instances_.Draw(items_, items, textured, &view.position);
}

// The nearest point and spot lights, into lightData_.
int Renderer::GatherLights(const View& view) {
  lights_.clear();
  for (const Light* light : Light::enabledLights()) {
    if (light->type != Light::Type::Directional && light->range > 0.0f) lights_.push_back(light);
  }
  auto distance = [&view](const Light* l) {
    return Distance(l->transform().position(), view.position);
  };
  std::sort(lights_.begin(), lights_.end(),
            [&distance](const Light* a, const Light* b) { return distance(a) < distance(b); });
  const int count = std::min(static_cast<int>(lights_.size()), kMostLights);
  for (int i = 0; i < count; ++i) {
    const Light& l = *lights_[static_cast<size_t>(i)];
    const float cone = l.type == Light::Type::Spot
                           ? std::cos(glm::radians(Clamp(l.spotAngle, 1.0f, 179.0f) * 0.5f))
                           : -2.0f;
    lightData_[0][i] = glm::vec4(l.transform().position(), l.range);
    lightData_[1][i] = glm::vec4(Rgb(l.color) * std::max(l.intensity, 0.0f), cone);
    lightData_[2][i] = glm::vec4(l.transform().forward(), 0.0f);
  }
  return count;
}

void Renderer::SetUniforms(const gl::GlProgram& program, const View& view, const Sun& sun,
                           int lightCount) const {
  SetMatrix(program, "viewProjection", view.viewProjection);
  SetMatrix(program, "sunViewProjection", view.shadows ? shadowMap_->viewProjection() : Mat4(1.0f));
  SetVec3(program, "towardsSun", sun.towards);
  SetVec3(program, "sunColour", sun.colour);
  SetVec3(program, "cameraPosition", view.position);
  const Ambient ambient = AmbientLight();
  SetVec3(program, "skyAmbient", ambient.fromSky);
  SetVec3(program, "groundAmbient", ambient.fromGround);
  SetVec3(program, "fogColour", ambient.fogColour);
  glUniform1f(program.Uniform("fogDensity"), ambient.fogDensity);
  if (lightCount == 0) return;
  glUniform1i(program.Uniform("lightCount"), lightCount);
  glUniform4fv(program.Uniform("lightPositions"), lightCount, glm::value_ptr(lightData_[0][0]));
  glUniform4fv(program.Uniform("lightColours"), lightCount, glm::value_ptr(lightData_[1][0]));
  glUniform4fv(program.Uniform("lightDirections"), lightCount, glm::value_ptr(lightData_[2][0]));
}

Renderer::Ambient Renderer::AmbientLight() const {
  const RenderSettings* scene = runtime_.GetModule<RenderSettings>();
  Ambient a;
  if (scene == nullptr) return a;
  a.fromSky = a.fromGround = Rgb(scene->ambientLight);
  if (scene->skybox) {
    const SkyColours sky = SkyOf(*scene->skybox);
    a.fromSky += sky.zenith * sky.exposure * kSkyLight;
    a.fromGround += sky.ground * sky.exposure * kSkyLight;
  }
  if (scene->fog) {
    a.fogColour = Rgb(scene->fogColor);
    a.fogDensity = std::max(scene->fogDensity, 0.0f);
  }
  return a;
}

// The camera's kept layers from its ground picture, drawn anew first when it
// is stale; returns the layers laid, none when the camera draws them itself.
uint32_t Renderer::DrawGround(const Camera& camera, const View& view, const Sun& sun) {
  const uint32_t layers = camera.keptLayers & camera.cullingMask;
  const float height = view.position.y - camera.groundHeight;
  if (layers == 0 || view.shadows || camera.clearFlags != Camera::ClearFlags::SolidColor ||
      view.forward.y > -kStraightDown || height <= camera.NearPlane()) {
    pictures_.erase(&camera);
    return 0;
  }
  // The ground the view spans turned any way, half its diagonal, at as many
  // texels a metre as the view has pixels.
  const float halfHeight =
      height * std::tan(glm::radians(Clamp(camera.fieldOfView, 1.0f, 179.0f)) * 0.5f);
  const float aspect = static_cast<float>(view.width) / static_cast<float>(view.height);
  const float needed = halfHeight * std::sqrt(1.0f + aspect * aspect);
  const float reach = needed * (1.0f + kTravelShare);
  const int texels =
      std::min(static_cast<int>(std::ceil(reach / halfHeight * static_cast<float>(view.height))),
               kMostPictureTexels);
  GroundPicture& picture = pictures_[&camera];
  if (picture.Stale(view.position, needed, texels, KeptDigest(camera, view, sun, layers))) {
    if (picture.busy()) return 0;
    DrawPicture(camera, view, sun, layers, picture, reach, texels);
  }
  LayPicture(camera, view, picture);
  return layers;
}

void Renderer::DrawPicture(const Camera& camera, const View& view, const Sun& sun, uint32_t layers,
                           GroundPicture& picture, float reach, int texels) {
  picture.BeginDrawing(view.position, reach, texels, camera.groundHeight, camera.NearPlane(),
                       camera.FarPlane(), camera.backgroundColor);
  // What is culled by its size in the camera's picture stays view.cullHeight's.
  View above = view;
  above.view = picture.view();
  above.projection = picture.projection();
  above.viewProjection = above.projection * above.view;
  above.forward = Vec3(0.0f, -1.0f, 0.0f);
  above.x = 0;
  above.y = 0;
  above.width = texels;
  above.height = texels;
  DrawMeshes(camera, above, sun, layers);
  DrawFlat(above, layers, false);
  ++stats_.groundPictures;
  BindTarget();
  glViewport(view.x, view.y, view.width, view.height);
  glEnable(GL_SCISSOR_TEST);
}

// Under everything else the camera draws, which tests no depth against it.
void Renderer::LayPicture(const Camera& camera, const View& view, const GroundPicture& picture) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  groundProgram_.Use();
  SetMatrix(groundProgram_, "viewProjection", view.viewProjection);
  SetMatrix(groundProgram_, "pictureViewProjection", picture.projection() * picture.view());
  glUniform4f(groundProgram_.Uniform("square"), picture.eye().x, camera.groundHeight,
              picture.eye().z, picture.reach());
  glUniform1i(groundProgram_.Uniform("picture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture.colour());
  glBindVertexArray(emptyVertexArray_.id());
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDepthMask(GL_TRUE);
}

// What a camera's kept layers look like this frame: each thing on them with
// its placement and look, the light on them and the camera's background.
uint64_t Renderer::KeptDigest(const Camera& camera, const View& view, const Sun& sun,
                              uint32_t layers) {
  Digest d;
  for (const DrawItem& item : items_) {
    if ((layers & (1u << item.layer)) == 0) continue;
    d.Add(reinterpret_cast<uintptr_t>(item.mesh));
    d.Add(static_cast<uint64_t>(item.firstIndex) << 32 | static_cast<uint32_t>(item.indexCount));
    d.Add(static_cast<uint64_t>(item.texture) << 1 | (item.overlay ? 1u : 0u));
    d.Add(item.model);
    d.Add(item.colour);
    d.Add(item.emission);
    d.Add(item.glossiness);
  }
  d.Add(sun.towards);
  d.Add(sun.colour);
  const Ambient ambient = AmbientLight();
  d.Add(ambient.fromSky);
  d.Add(ambient.fromGround);
  d.Add(ambient.fogColour);
  d.Add(ambient.fogDensity);
  const int lightCount = GatherLights(view);
  d.Add(static_cast<uint64_t>(lightCount));
  for (const auto& data : lightData_) {
    for (int i = 0; i < lightCount; ++i) d.Add(data[i]);
  }
  d.Add(camera.backgroundColor);
  d.Add(static_cast<uint64_t>(layers));
  d.Add(camera.smallestPixels);
  d.Add(uint64_t{camera.highlights});
  return d.value();
}

// In place of clearing the colour, after the meshes: at the far plane and
// depth-tested, only the pixels no mesh covers pay for it.
void Renderer::DrawSky(const View& view) {
  const SkyColours sky = SkyOf(*runtime_.GetModule<RenderSettings>()->skybox);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  skyProgram_.Use();
  SetMatrix(skyProgram_, "inverseViewProjection", glm::inverse(view.viewProjection));
  SetVec3(skyProgram_, "cameraPosition", view.position);
  SetVec3(skyProgram_, "zenith", sky.zenith);
  SetVec3(skyProgram_, "horizon", glm::mix(sky.zenith, Vec3(1.0f), 0.55f));
  SetVec3(skyProgram_, "ground", sky.ground);
  glUniform1f(skyProgram_.Uniform("exposure"), sky.exposure);
  glBindVertexArray(emptyVertexArray_.id());
  glDrawArrays(GL_TRIANGLES, 0, kSkyCells * kSkyCells * 6);
  ++stats_.drawCalls;
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
}

void Renderer::DrawFlat(const View& view, uint32_t layers, bool particles) {
  flatProgram_.Use();
  SetMatrix(flatProgram_, "viewProjection", view.viewProjection);
  glUniform1f(flatProgram_.Uniform("pointScale"),
              static_cast<float>(view.height) * 0.5f * view.projection[1][1]);
  glUniform1f(flatProgram_.Uniform("pointSize"), kParticleSize);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Lines lie on the road: pulled towards the camera so they win over it.
  flatVertices_.clear();
  AppendLineStrips(layers, flatVertices_);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-2.0f, -8.0f);
  stats_.drawCalls += flat_.Draw(flatVertices_, GL_TRIANGLES);
  glDisable(GL_POLYGON_OFFSET_FILL);
  if (!particles) return;

  flatVertices_.clear();
  particles_.AppendPoints(flatVertices_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glEnable(GL_PROGRAM_POINT_SIZE);
  stats_.drawCalls += flat_.Draw(flatVertices_, GL_POINTS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// The camera's blur: its rectangle copied out, blurred across into a
// second picture, then down, back into the rectangle.
void Renderer::DrawBlur(const Camera& camera, const View& view) {
  const BlurEffect* blur = camera.GetComponent<BlurEffect>();
  if (blur == nullptr || !blur->isActiveAndEnabled() || blur->blurSize <= 0.0f) return;
  blurFrom_.Resize(targetWidth_, targetHeight_);
  blurAcross_.Resize(targetWidth_, targetHeight_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, toScene_ ? scene_.framebuffer() : 0);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, blurFrom_.framebuffer());
  const int x1 = view.x + view.width;
  const int y1 = view.y + view.height;
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(view.x, view.y, x1, y1, view.x, view.y, x1, y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glEnable(GL_SCISSOR_TEST);
  const auto w = static_cast<float>(targetWidth_);
  const auto h = static_cast<float>(targetHeight_);
  const float texels = blur->blurSize * kBlurTexelsPerSize * h / 720.0f / 4.0f;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  blurProgram_.Use();
  glUniform4f(blurProgram_.Uniform("area"), static_cast<float>(view.x) / w,
              static_cast<float>(view.y) / h, static_cast<float>(view.width) / w,
              static_cast<float>(view.height) / h);
  glUniform1i(blurProgram_.Uniform("source"), 0);
  glBindVertexArray(emptyVertexArray_.id());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, blurFrom_.colour());
  blurAcross_.Bind();
  glUniform2f(blurProgram_.Uniform("step"), texels / w, 0.0f);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, blurAcross_.colour());
  BindTarget();
  glUniform2f(blurProgram_.Uniform("step"), 0.0f, texels / h);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  stats_.drawCalls += 2;
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
}

void Renderer::BindTarget() const {
  glBindFramebuffer(GL_FRAMEBUFFER, toScene_ ? scene_.framebuffer() : 0);
}

void Renderer::Present() {
  if (!toScene_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_.framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, scene_.width(), scene_.height(), 0, 0, outputWidth_, outputHeight_,
                    GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, outputWidth_, outputHeight_);
}

}  // namespace platform
