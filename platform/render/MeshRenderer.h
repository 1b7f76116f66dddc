#pragma once
// Draws a mesh with its materials at its object's placement: material i on
// the mesh's sub-mesh i; materials past the last sub-mesh are drawn over it,
// as further layers.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  // Shared materials: recolouring one recolours every renderer that uses it.
  std::vector<std::shared_ptr<Material>> materials;

  const std::shared_ptr<Material>& material() const;  // the first, or null
  bool castShadows = true;

  // Every enabled mesh renderer, in no particular order.
  static const std::vector<MeshRenderer*>& enabledRenderers();

  void OnActivated() override;
  void OnDeactivated() override;

 private:
  int enabledSlot_ = -1;
};

}  // namespace platform
