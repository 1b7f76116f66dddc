// Drawing one frame of race 23 at 1280x720 (the town, the props near the
// player, the racers and the traffic, shadows, sky and particles) against
// the rasteriser's own cost: the same triangles, already in the world, from
// one static vertex buffer in one draw call with plain sun and ambient
// shading. The renderer should add at most half on top and stay within 150
// draw calls. Both wait for the picture to be finished (glFinish), since a
// software rasteriser works on its own threads: two of them unless
// LP_NUM_THREADS says otherwise.
// Without an OpenGL context both skip.
//
// TC_RENDER_SCREENSHOT=out.png writes the last frame drawn by BM_DrawGameplay.

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "bench/BenchRatios.h"
#include "bench/RaceScene.h"
#include "content/DataLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/gl/GlObject.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/window/Window.h"

namespace {

using bench::RaceScene;
using platform::Vec3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFrames = 120;
constexpr int kSkyFrames = 10;  // the loader completes in a later frame

TC_RATIO_GOAL({"BM_DrawGameplay/iterations:120/real_time",
               "BM_DrawBaseline/iterations:120/real_time", 1.5, false});

// The context comes first, so the scene's GL objects go before it.
struct DrawnRace {
  DrawnRace() {
    // The software rasteriser's threads, unless the run says otherwise.
    setenv("LP_NUM_THREADS", "2", 0);
    platform::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.hidden = true;
    settings.vsync = false;
    opened = platform::Window::Open(settings);
    if (!opened.window) return;
    scene = std::make_unique<RaceScene>();
    // The sky the day and night cycle loads at its start.
    if (game::DataLoader* loader = game::DataLoader::instance()) loader->LoadSkybox(0);
    for (int i = 0; i < kSkyFrames; ++i) scene->runtime.Frame(RaceScene::kFrameSeconds);
    renderer = std::make_unique<platform::Renderer>(scene->runtime);
    renderer->SetOutputSize(kWidth, kHeight);
  }

  platform::WindowOpening opened;
  std::unique_ptr<RaceScene> scene;
  std::unique_ptr<platform::Renderer> renderer;
};

void BM_DrawGameplay(benchmark::State& state) {
  DrawnRace race;
  if (!race.opened.window) {
    state.SkipWithError(("no OpenGL context: " + race.opened.failure).c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    race.scene->runtime.Frame(RaceScene::kFrameSeconds);
    state.ResumeTiming();
    race.renderer->Draw();
    glFinish();
  }
  state.counters["draw_calls"] = race.renderer->stats().drawCalls;
  state.counters["objects"] = race.renderer->stats().objectsDrawn;
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (const char* file = std::getenv("TC_RENDER_SCREENSHOT")) {
    platform::WriteScreenshot(file, kWidth, kHeight);
  }
}
BENCHMARK(BM_DrawGameplay)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

constexpr const char* kBaselineVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 colour;
uniform mat4 viewProjection;
out vec3 worldNormal;
out vec3 tint;
void main() {
  worldNormal = normal;
  tint = colour;
  gl_Position = viewProjection * vec4(position, 1.0);
}
)";

constexpr const char* kBaselineFragment = R"(#version 330 core
in vec3 worldNormal;
in vec3 tint;
uniform vec3 towardsSun;
out vec4 fragColour;
void main() {
  float facing = max(dot(normalize(worldNormal), towardsSun), 0.0);
  fragColour = vec4(tint * (0.3 + facing), 1.0);
}
)";

// Every triangle the scene's enabled renderers hold, placed in the world.
struct BaselineMesh {
  explicit BaselineMesh(const platform::Camera& camera) {
    std::vector<float> data;
    for (const platform::MeshRenderer* r : platform::MeshRenderer::enabledRenderers()) {
      if (!r->mesh || !r->material()) continue;
      const platform::Mat4 model = r->transform().localToWorldMatrix();
      const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(model)));
      const platform::Color c = r->material()->color;
      for (uint32_t index : r->mesh->indices) {
        const Vec3 p = Vec3(model * glm::vec4(r->mesh->vertices[index], 1.0f));
        const Vec3 n = glm::normalize(normals * r->mesh->normals[index]);
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b});
      }
    }
    vertexCount = static_cast<GLsizei>(data.size() / 9);
    glBindVertexArray(vertexArray.id());
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 0; a < 3; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, 9 * sizeof(float),
                            reinterpret_cast<const void*>(a * 3 * sizeof(float)));
    }
    glBindVertexArray(0);
    const platform::Transform& t = camera.gameObject().transform();
    viewProjection = camera.ProjectionMatrix(static_cast<float>(kWidth) / kHeight) *
                     platform::Camera::WorldToViewMatrix(t.position(), t.rotation());
  }

  void Draw() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glClearColor(0.5f, 0.6f, 0.8f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    program.Use();
    glUniformMatrix4fv(program.Uniform("viewProjection"), 1, GL_FALSE,
                       glm::value_ptr(viewProjection));
    glUniform3f(program.Uniform("towardsSun"), 0.38f, 0.77f, -0.51f);
    glBindVertexArray(vertexArray.id());
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    glBindVertexArray(0);
  }

  platform::gl::GlProgram program =
      platform::gl::GlProgram::Build("baseline", kBaselineVertex, kBaselineFragment);
  platform::gl::GlVertexArray vertexArray;
  platform::gl::GlBuffer buffer;
  GLsizei vertexCount = 0;
  platform::Mat4 viewProjection{1.0f};
};

void BM_DrawBaseline(benchmark::State& state) {
  DrawnRace race;
  if (!race.opened.window) {
    state.SkipWithError(("no OpenGL context: " + race.opened.failure).c_str());
    return;
  }
  const platform::Camera* camera = platform::Camera::main();
  if (camera == nullptr) {
    state.SkipWithError("the race has no main camera");
    return;
  }
  const BaselineMesh baseline(*camera);
  for (auto _ : state) {
    baseline.Draw();
    glFinish();
  }
  state.counters["triangles"] = static_cast<double>(baseline.vertexCount / 3);
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawBaseline)->Iterations(kFrames)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
