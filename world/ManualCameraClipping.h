#pragma once
// One culling distance per layer for the camera on the same object: far
// scenery stays drawn while small things vanish sooner. Scene data fills the
// distances and runs JustClip as the designers' upkeep; the running game only
// hands the distances to the camera at the first tick.

#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace platform {
class Camera;
}

namespace game {

struct LayerClipDistance {
  std::string layerName;
  float clipDistance = 0.0f;  // m; 0 draws to the camera's far plane
};

class ManualCameraClipping : public platform::Component {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr const char* kUnnamedLayer = "Layer Not Defined";

  float defaultClipDistance = 0.0f;     // m, for layers given no distance of their own
  float oldDefaultClipDistance = 0.0f;  // the default the entries were last given
  float furthestClipDistance = 0.0f;    // the largest entry, which becomes the far plane
  std::vector<LayerClipDistance> layerClipDistances = std::vector<LayerClipDistance>(kLayerCount);

  // Every layer back to the default distance.
  void ResetDefaults();
  // The upkeep after editing: a changed default reaches the entries that had
  // the old one, empty entries take the default, the far plane becomes the
  // largest distance, the list has one entry per layer, each named after it.
  void JustClip();

  void OnFirstTick() override;

 private:
  platform::Camera* OwnCamera() const;
};

}  // namespace game
