/*
 * Resizes the object's own rectangle to its minimum or preferred layout size, one axis at a time;
 * enabling, disabling or a change of dimensions marks the layout for rebuild.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::ContentSizeFitter, "ContentSizeFitter");

namespace engine::ui {

void ContentSizeFitter::Visit(FieldVisitor& v) {
  v.Field("HorizontalFit", HorizontalFit);
  v.Field("VerticalFit", VerticalFit);
  for (FitMode m : {HorizontalFit, VerticalFit})
    if (v.Reading() && (static_cast<int>(m) < 0 || static_cast<int>(m) > 2))
      throw Error(v.Where() + ": fit must be 0, 1 or 2");
}

void ContentSizeFitter::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void ContentSizeFitter::Fit(int axis) {
  const FitMode mode = axis == 0 ? HorizontalFit : VerticalFit;
  if (mode == FitMode::Unconstrained) return;
  auto& rt = RectTransform::Ensure(GetGameObject());
  const float size = mode == FitMode::MinSize ? layout_utility::MinSize(rt, axis) : layout_utility::PreferredSize(rt, axis);
  // Written only when the size differs: a dimension change leads back to SetDirty, so repeating an
  // equal size could keep the layout dirty.
  if (rt.GetRect().Size()[axis] != size) rt.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine::ui
