#pragma once
// Sets a screen-space canvas's scale factor: a constant one, or one that scales
// a reference resolution to the screen, matching its width (0), its height (1)
// or a blend in between (on a log scale, so 0.5 treats halving and doubling alike);
// or, expanding, the largest factor that shows the whole reference resolution, so a
// layout made for it stays on screen at any aspect.
// A zero-size screen keeps the last factor.
// Serialized fields: "ScaleMode" (0 constant pixel size, 1 scale with screen size),
// "ScaleFactor", "ReferenceResolution", "ScreenMatchMode" (0 match width or height,
// 1 expand), "MatchWidthOrHeight".
#include <cstdint>
#include <utility>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {

class Canvas;

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(ScaleMode) { return {0, 1}; }
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(ScreenMatchMode) { return {0, 1}; }

class CanvasScaler : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("CanvasScaler")
  void Visit(FieldVisitor& v) override;

  ScaleMode Mode = ScaleMode::ScaleWithScreenSize;
  float ScaleFactor = 1.0f;
  Vec2 ReferenceResolution{1280.0f, 720.0f};
  ScreenMatchMode Match = ScreenMatchMode::MatchWidthOrHeight;
  float MatchWidthOrHeight = 0.5f;

  // The factor for a screen of `screen` pixels; `last` when the screen has no size.
  float FactorFor(glm::ivec2 screen, float last) const;
  // Writes the factor into the canvas.
  void Handle(Canvas& canvas, glm::ivec2 screen);
};

}  // namespace engine::ui
