/*
 * Serializes an object's own layout sizes, kept per axis with x at index 0 and y at 1, and
 * requests a rebuild when they change through SetDirty.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::LayoutElement, "LayoutElement");

namespace engine::ui {

void LayoutElement::Visit(FieldVisitor& v) {
  v.Field("IgnoreLayout", IgnoreLayout);
  v.Field("MinWidth", Min[0]);
  v.Field("MinHeight", Min[1]);
  v.Field("PreferredWidth", Preferred[0]);
  v.Field("PreferredHeight", Preferred[1]);
  v.Field("FlexibleWidth", Flexible[0]);
  v.Field("FlexibleHeight", Flexible[1]);
  v.Field("LayoutPriority", Priority);
}

// Does nothing on an object whose transform is not a RectTransform.
void LayoutElement::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

}  // namespace engine::ui
