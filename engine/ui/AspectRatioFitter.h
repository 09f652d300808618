#pragma once
// Keeps its rectangle at an aspect ratio (width over height): the width sets the
// height, the height sets the width, or it fits inside or envelops the parent.
// Serialized fields: "AspectMode" (0 none, 1 width controls height, 2 height
// controls width, 3 fit in parent, 4 envelope parent), "AspectRatio".
#include <cstdint>
#include <utility>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

enum class AspectMode { None = 0, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };
constexpr std::pair<int64_t, int64_t> EnumLimits(AspectMode) { return {0, 4}; }

class AspectRatioFitter : public Component, public ILayoutSelfController {
 public:
  STRIDEON_COMPONENT_TYPE("AspectRatioFitter")
  void Visit(FieldVisitor& v) override;

  AspectMode Mode = AspectMode::None;
  float AspectRatio = 1.0f;

  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override { UpdateRect(); }
  // Applies the ratio now.
  void UpdateRect();
  void SetDirty();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }
};

}  // namespace engine::ui
