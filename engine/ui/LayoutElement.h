#pragma once
// Sizes an object reports to its parent's layout, over what its graphics say
// (a negative value leaves that size to them), or out of layout altogether.
// Serialized fields: "IgnoreLayout", "MinWidth", "MinHeight", "PreferredWidth",
// "PreferredHeight", "FlexibleWidth", "FlexibleHeight", "LayoutPriority".
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class LayoutElement : public Component, public ILayoutElement {
 public:
  STRIDEON_COMPONENT_TYPE("LayoutElement")
  void Visit(FieldVisitor& v) override;

  bool IgnoreLayout = false;
  float Min[2] = {-1, -1};
  float Preferred[2] = {-1, -1};
  float Flexible[2] = {-1, -1};
  int Priority = 1;

  float MinWidth() const override { return Min[0]; }
  float MinHeight() const override { return Min[1]; }
  float PreferredWidth() const override { return Preferred[0]; }
  float PreferredHeight() const override { return Preferred[1]; }
  float FlexibleWidth() const override { return Flexible[0]; }
  float FlexibleHeight() const override { return Flexible[1]; }
  int LayoutPriority() const override { return Priority; }

  // Marks the layout above for a rebuild (call after changing a value from code).
  void SetDirty();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
};

}  // namespace engine::ui
