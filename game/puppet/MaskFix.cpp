/*
 * Subscribes to the texture-ready event on enable and unsubscribes on disable, so a disabled
 * component leaves its mask alone.
 */
#include "game/puppet/MaskFix.h"

#include "engine/serial/FieldVisitor.h"
#include "game/puppet/EffectRenderer.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::MaskFix, "MaskFix");

namespace Varnholt::Strideon::Resources::Scripts {

void MaskFix::Visit(engine::FieldVisitor& v) { v.Field("Mask", Mask); }

void MaskFix::OnEnable() { EffectRenderer::OnRenderTextureReady.Add(this, &MaskFix::RefreshMask); }
void MaskFix::OnDisable() { EffectRenderer::OnRenderTextureReady.Remove(this, &MaskFix::RefreshMask); }

void MaskFix::RefreshMask() {
  engine::Component* mask = Mask.Get();
  if (!mask) return;
  // The pair ends with the mask enabled, even if it was disabled beforehand.
  mask->SetEnabled(false);
  mask->SetEnabled(true);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
