#pragma once
// Sizes its own rectangle to what the object's layout elements (a text, a group)
// ask for, per axis: left alone, the minimum or the preferred size.
// Serialized fields: "HorizontalFit", "VerticalFit" (0 unconstrained, 1 min, 2 preferred).
#include <cstdint>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
constexpr std::pair<int64_t, int64_t> EnumLimits(FitMode) { return {0, 2}; }

class ContentSizeFitter : public Component, public ILayoutSelfController {
 public:
  STRIDEON_COMPONENT_TYPE("ContentSizeFitter")
  void Visit(FieldVisitor& v) override;

  FitMode HorizontalFit = FitMode::Unconstrained;
  FitMode VerticalFit = FitMode::Unconstrained;

  void SetLayoutHorizontal() override { Fit(0); }
  void SetLayoutVertical() override { Fit(1); }
  void SetDirty();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 private:
  void Fit(int axis);
};

}  // namespace engine::ui
