#pragma once
// Children in a row (horizontal) or a column (vertical), with spacing. Each axis
// can control the children's sizes (from their minimum, preferred and flexible
// sizes) and force them to expand into spare room.
// Serialized fields: "Padding" {"Left", "Right", "Top", "Bottom"}, "ChildAlignment"
// (0..8), "Spacing", "ChildControlWidth", "ChildControlHeight",
// "ChildForceExpandWidth", "ChildForceExpandHeight".
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  void Visit(FieldVisitor& v) override;

  float Spacing = 0;
  bool ChildControlWidth = true;
  bool ChildControlHeight = true;
  bool ChildForceExpandWidth = true;
  bool ChildForceExpandHeight = true;

 protected:
  void CalcAlongAxis(int axis, bool vertical);
  void SetChildrenAlongAxis(int axis, bool vertical);

 private:
  void ChildSizes(RectTransform& child, int axis, bool control, bool expand, float& min, float& preferred,
                  float& flexible) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  STRIDEON_COMPONENT_TYPE("HorizontalLayoutGroup")
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  STRIDEON_COMPONENT_TYPE("VerticalLayoutGroup")
  void CalculateLayoutInputHorizontal() override {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
  }
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine::ui
