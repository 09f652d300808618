/*
 * Handle computes a factor from the settings and the screen size and passes it to the canvas,
 * leaving world-space canvases alone; unusable input gives back the canvas's current factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Canvas.h"

STRIDEON_COMPONENT(engine::ui::CanvasScaler, "CanvasScaler");

namespace engine::ui {

void CanvasScaler::Visit(FieldVisitor& v) {
  v.Field("ScaleMode", Mode);
  v.Field("ScaleFactor", ScaleFactor);
  v.Field("ReferenceResolution", ReferenceResolution);
  v.Field("ScreenMatchMode", Match);
  v.Field("MatchWidthOrHeight", MatchWidthOrHeight);
  if (v.Reading()) {
    if (static_cast<int>(Mode) < 0 || static_cast<int>(Mode) > 1) throw Error(v.Where() + ": scale mode must be 0 or 1");
    // Written as a negated test so that NaN is refused too.
    if (!(ReferenceResolution.x > 0) || !(ReferenceResolution.y > 0))
      throw Error(v.Where() + ": the reference resolution must be positive");
  }
}

float CanvasScaler::FactorFor(glm::ivec2 screen, float last) const {
  if (Mode == ScaleMode::ConstantPixelSize) return std::isfinite(ScaleFactor) && ScaleFactor > 0 ? ScaleFactor : last;
  if (screen.x <= 0 || screen.y <= 0 || !(ReferenceResolution.x > 0) || !(ReferenceResolution.y > 0)) return last;
  const float toWidth = screen.x / ReferenceResolution.x;
  const float toHeight = screen.y / ReferenceResolution.y;
  // The smaller ratio lets both sides fit: 2560x720 against 1280x720 gives ratios 2 and 1, so the
  // factor is 1.
  if (Match == ScreenMatchMode::Expand) return std::min(toWidth, toHeight);
  const float match = std::clamp(std::isfinite(MatchWidthOrHeight) ? MatchWidthOrHeight : 0.0f, 0.0f, 1.0f);
  const float logW = std::log2(toWidth);
  const float logH = std::log2(toHeight);
  // Blending logarithms gives a geometric mean: ratios 2 and 1 at match 0.5 have logs 1 and 0, and
  // exp2(0.5) is about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::Handle(Canvas& canvas, glm::ivec2 screen) {
  if (canvas.Mode == RenderMode::WorldSpace) return;
  canvas.SetScaleFactor(FactorFor(screen, canvas.ScaleFactor()));
}

}  // namespace engine::ui
