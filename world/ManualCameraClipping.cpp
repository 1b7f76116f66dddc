/*
 * Copies per-layer distances into the camera at the first tick, and holds the editing-time upkeep
 * that keeps those distances, the default and the far plane in step. JustClip changes the stored
 * list and the camera's far plane but not the camera's layer distances, which OnFirstTick alone
 * writes.
 */
#include "world/ManualCameraClipping.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"

namespace game {

platform::Camera* ManualCameraClipping::OwnCamera() const {
  platform::Camera* camera = GetComponent<platform::Camera>();
  if (camera == nullptr) {
    platform::log::Error("The layer clipping on \"" + name() + "\" has no camera to clip");
  }
  return camera;
}

void ManualCameraClipping::OnFirstTick() {
  platform::Camera* camera = OwnCamera();
  if (camera == nullptr) return;
  if (layerClipDistances.size() != kLayerCount) {
    platform::log::Error("The layer clipping on \"" + name() + "\" has " +
                         std::to_string(layerClipDistances.size()) + " layer distances, not " +
                         std::to_string(kLayerCount) +
                         "; layers without one draw to the far plane");
  }
  // Entries beyond the 32nd are ignored.
  for (int i = 0; i < kLayerCount; ++i) {
    const size_t at = static_cast<size_t>(i);
    camera->layerCullDistances[at] =
        at < layerClipDistances.size() ? layerClipDistances[at].clipDistance : 0.0f;
  }
}

void ManualCameraClipping::ResetDefaults() {
  for (LayerClipDistance& layer : layerClipDistances) layer.clipDistance = defaultClipDistance;
}

void ManualCameraClipping::JustClip() {
  platform::Camera* camera = OwnCamera();
  if (camera == nullptr) return;
  // Must come before the search below, which dereferences its result and so needs a list that
  // isn't empty.
  layerClipDistances.resize(kLayerCount, LayerClipDistance{"", defaultClipDistance});
  for (LayerClipDistance& layer : layerClipDistances) {
    // Exact comparison works because such entries were copied from the old default. If it goes
    // from 100 to 200, an entry of 100 becomes 200 and one of 50 stays.
    if (layer.clipDistance == oldDefaultClipDistance) layer.clipDistance = defaultClipDistance;
  }
  furthestClipDistance =
      std::max_element(layerClipDistances.begin(), layerClipDistances.end(),
                       [](const LayerClipDistance& a, const LayerClipDistance& b) {
                         return a.clipDistance < b.clipDistance;
                       })
          ->clipDistance;
  // With no usable distance, the camera keeps its present far plane, which also becomes the
  // default that fills the zero entries below.
  if (furthestClipDistance < camera->nearClipPlane || furthestClipDistance == 0.0f) {
    furthestClipDistance = defaultClipDistance = camera->farClipPlane;
  }
  camera->farClipPlane = furthestClipDistance;
  for (LayerClipDistance& layer : layerClipDistances) {
    if (layer.clipDistance == 0.0f) layer.clipDistance = defaultClipDistance;
  }
  // Remembered last, so the next run can recognise the entries that hold this default.
  oldDefaultClipDistance = defaultClipDistance;
  const platform::LayerRegistry& layers = runtime().layers();
  for (int i = 0; i < kLayerCount; ++i) {
    const std::string& engineName = layers.LayerToName(i);
    layerClipDistances[static_cast<size_t>(i)].layerName =
        engineName.empty() ? kUnnamedLayer : engineName;
  }
}

}  // namespace game
