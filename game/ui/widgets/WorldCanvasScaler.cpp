/*
 * Sizes Rect once at enable and then listens to the renderer's event for as long as the component
 * is enabled.
 */
#include "game/ui/widgets/WorldCanvasScaler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "game/puppet/EffectRenderer.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::WorldCanvasScaler, "WorldCanvasScaler");

namespace Varnholt::Strideon::UI {

void WorldCanvasScaler::Visit(engine::FieldVisitor& v) {
  v.Field("Rect", Rect);
  v.Field("YSize", YSize);
  // Checked only on reading, so a negative value set from code can still be written out.
  if (v.Reading() && YSize < 0)
    throw engine::Error(v.Where() + ": WorldCanvasScaler: YSize " + std::to_string(YSize) + " is negative");
}

void WorldCanvasScaler::OnEnable() {
  ResizeToScreen();
  Resources::Scripts::EffectRenderer::OnRenderTextureReady.Add(this, &WorldCanvasScaler::ResizeToScreen);
}

void WorldCanvasScaler::OnDisable() {
  // Undoes the Add in OnEnable with the same object and method; without it the event would keep
  // calling a disabled component.
  Resources::Scripts::EffectRenderer::OnRenderTextureReady.Remove(this, &WorldCanvasScaler::ResizeToScreen);
}

void WorldCanvasScaler::ResizeToScreen() {
  int w = engine::Screen::Width(), h = engine::Screen::Height();
  if (!Rect || h <= 0) return;
  // With YSize 600 a 1920 x 1080 screen gives about 1066.7 x 600.
  Rect->SetSizeDelta({static_cast<float>(YSize) * static_cast<float>(w) / static_cast<float>(h),
                      static_cast<float>(YSize)});
}

}  // namespace Varnholt::Strideon::UI
