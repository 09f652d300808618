/*
 * Resizes a rectangle so that width over height equals AspectRatio. Enabling, disabling and
 * dimension changes only mark the layout for rebuild; the sizing happens in UpdateRect, which the
 * vertical layout pass calls. Setters run only where a value differs, so a rectangle already in
 * shape is left alone.
 */
#include "engine/ui/AspectRatioFitter.h"

#include <cmath>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::AspectRatioFitter, "AspectRatioFitter");

namespace engine::ui {

void AspectRatioFitter::Visit(FieldVisitor& v) {
  v.Field("AspectMode", Mode);
  v.Field("AspectRatio", AspectRatio);
  if (v.Reading()) {
    // Checked only when reading, after both fields have their values.
    if (static_cast<int>(Mode) < 0 || static_cast<int>(Mode) > 4) throw Error(v.Where() + ": aspect mode must be 0..4");
    if (!(AspectRatio > 0) || !std::isfinite(AspectRatio)) throw Error(v.Where() + ": the aspect ratio must be positive");
  }
}

void AspectRatioFitter::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void AspectRatioFitter::UpdateRect() {
  // The fields are public, so code can set a ratio that Visit would refuse; it is tested again
  // before the division.
  if (!IsActiveAndEnabled() || !(AspectRatio > 0) || !std::isfinite(AspectRatio)) return;
  auto& rt = RectTransform::Ensure(GetGameObject());
  const Vec2 size = rt.GetRect().Size();
  switch (Mode) {
    case AspectMode::None: return;
    case AspectMode::WidthControlsHeight: {
      const float h = size.x / AspectRatio;
      if (h != size.y) rt.SetSizeWithCurrentAnchors(1, h);
      return;
    }
    case AspectMode::HeightControlsWidth: {
      const float w = size.y * AspectRatio;
      if (w != size.x) rt.SetSizeWithCurrentAnchors(0, w);
      return;
    }
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent: {
      const Vec2 parent = rt.ParentRect().Size();
      float w = parent.x, h = w / AspectRatio;
      // Starts from the parent's full width. For a 400x300 parent and ratio 2, h is 200: fitting
      // keeps 400x200, enveloping switches to the full height and gives 600x300.
      if (Mode == AspectMode::FitInParent ? h > parent.y : h < parent.y) {
        h = parent.y;
        w = h * AspectRatio;
      }
      if (rt.AnchorMin() != Vec2(0) || rt.AnchorMax() != Vec2(1)) rt.SetAnchors(Vec2(0), Vec2(1), false);
      if (rt.AnchoredPosition() != Vec2(0)) rt.SetAnchoredPosition(Vec2(0));
      // With the anchors at the parent's corners, the size delta is the difference from the
      // parent's size: (0, -100) or (200, 0) in that example.
      const Vec2 sd = Vec2(w, h) - parent;
      if (sd != rt.SizeDelta()) rt.SetSizeDelta(sd);
      return;
    }
  }
}

}  // namespace engine::ui
