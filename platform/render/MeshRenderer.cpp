/*
 * Lists each mesh renderer in one shared list from activation to deactivation, with enabledSlot_
 * passed along both times, so drawing code can walk them.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/EnabledList.h"

namespace platform {
namespace {

EnabledList<MeshRenderer>& Enabled() {
  static EnabledList<MeshRenderer> renderers;
  return renderers;
}

}  // namespace

const std::shared_ptr<Material>& MeshRenderer::material() const {
  // Static, so the returned reference stays valid after the call.
  static const std::shared_ptr<Material> kNone;
  return materials.empty() ? kNone : materials.front();
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
  return Enabled().items();
}

void MeshRenderer::OnActivated() {
  Enabled().Join(this, enabledSlot_);
}

void MeshRenderer::OnDeactivated() {
  Enabled().Leave(enabledSlot_, &MeshRenderer::enabledSlot_);
}

}  // namespace platform
