#pragma once
// A small picture drawn by the renderer in a hidden window: helpers to place
// a camera, boxes and the sun, draw a frame and read pixels back. Tests skip
// where no GL context can be made.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "tests/support/GlContext.h"
#include "tests/support/Harness.h"

namespace testing_support {

struct RenderFixture : ::testing::Test {
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 90;

  void SetUp() override {
    if (!gl.ok()) GTEST_SKIP() << "No OpenGL context: " << gl.failure;
    scene = &h.runtime.AddModule<platform::RenderSettings>();
    platform::RendererSettings settings;
    settings.shadows = false;  // tests that want shadows turn them on
    renderer = std::make_unique<platform::Renderer>(h.runtime, settings);
    renderer->SetOutputSize(kWidth, kHeight);
  }
  void TearDown() override { renderer.reset(); }

  // Looking along +Z from the origin onto a plain background.
  platform::Camera& AddCamera(platform::Color background = platform::Color::blue) {
    auto& camera = h.Create("Camera").AddComponent<platform::Camera>();
    camera.clearFlags = platform::Camera::ClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
  }

  platform::MeshRenderer& AddBox(const platform::Vec3& at, std::shared_ptr<platform::Material> m,
                                 const platform::Vec3& size = platform::Vec3(2.0f),
                                 platform::Transform* parent = nullptr) {
    platform::GameObject& box = h.Create("Box", parent);
    box.transform().SetPosition(at);
    auto& renderer = box.AddComponent<platform::MeshRenderer>();
    renderer.mesh = platform::Mesh::Box(size);
    renderer.materials = {std::move(m)};
    return renderer;
  }

  // A sun shining along `forward` (Euler angles).
  platform::Light& AddSun(const platform::Vec3& euler, float intensity) {
    platform::GameObject& sun = h.Create("Sun");
    sun.transform().SetEulerAngles(euler);
    auto& light = sun.AddComponent<platform::Light>();
    light.intensity = intensity;
    return light;
  }

  void DrawFrame() {
    h.RunFrames(1);
    renderer->Draw();
  }

  platform::Color32 Pixel(int x, int y) const { return platform::ReadPixels(x, y, 1, 1)[0]; }
  platform::Color32 Centre() const { return Pixel(kWidth / 2, kHeight / 2); }

  // Declared first: the context outlives the runtime and the renderer.
  GlContext gl{kWidth, kHeight};
  Harness h;
  platform::RenderSettings* scene = nullptr;
  std::unique_ptr<platform::Renderer> renderer;
};

inline ::testing::AssertionResult PixelNear(platform::Color32 p, platform::Color e) {
  auto near = [](uint8_t got, float want) { return std::abs(got - want * 255.0f) <= 2.0f; };
  if (near(p.r, e.r) && near(p.g, e.g) && near(p.b, e.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << int{p.r} << ", " << int{p.g} << ", " << int{p.b} << ") is not near ("
         << e.r * 255.0f << ", " << e.g * 255.0f << ", " << e.b * 255.0f << ")";
}

}  // namespace testing_support

// Each channel within 2 of 255 * expected.
#define EXPECT_PIXEL_NEAR(pixel, expected) \
  EXPECT_TRUE(::testing_support::PixelNear((pixel), (expected)))
