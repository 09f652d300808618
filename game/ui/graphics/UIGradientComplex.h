#pragma once
// A mesh effect that lays a colour gradient across the graphic beside it (horizontally,
// vertically, or by distance from a centre point) and blends it with each vertex's colour.
// With ModifyVertices on, a linear gradient first cuts the mesh's triangles at every key
// position the graphic shows (stops closer than 2 units to the previous one are dropped), so
// each key's colour lands on a vertex; the radial one fans the mesh around a new centre
// vertex. Vertices the effect makes start opaque white, so the graphic's tint never reaches
// them.
// Kept as designed: the Diamond centre is (r, r) with r half the y of the bounds' centre, so
// it sits at (h/4, h/4) for a graphic whose pivot is its lower-left corner.
#include "engine/render/Gradient.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/BaseMeshEffect.h"

namespace Varnholt::Strideon::UI {

enum class GradientType { Horizontal = 0, Vertical = 1, Diamond = 2 };
constexpr std::pair<int64_t, int64_t> EnumLimits(GradientType) { return {0, 2}; }
enum class BlendMode { Override = 0, Add = 1, Multiply = 2 };
constexpr std::pair<int64_t, int64_t> EnumLimits(BlendMode) { return {0, 2}; }

class UIGradientComplex : public engine::ui::BaseMeshEffect {
 public:
  STRIDEON_COMPONENT_TYPE("UIGradientComplex")
  UIGradientComplex();

  GradientType GetGradientType() const { return gradientType_; }
  void SetGradientType(GradientType t);
  BlendMode GetBlendMode() const { return blendMode_; }
  void SetBlendMode(BlendMode m);
  bool ModifyVertices() const { return complexGradient_; }
  void SetModifyVertices(bool on);
  // Clamped to -1..1; NaN keeps the old value and warns.
  float Offset() const { return offset_; }
  void SetOffset(float offset);
  // Clamped to 0.1..10; NaN keeps the old value and warns.
  float Zoom() const { return zoom_; }
  void SetZoom(float zoom);
  const engine::Gradient& EffectGradient() const { return effectGradient_; }
  void SetEffectGradient(engine::Gradient g);

  void Visit(engine::FieldVisitor& v) override;
  void ModifyMesh(engine::ui::VertexHelper& vh) override;

 private:
  struct Bounds {
    float x, y, width, height;
  };
  static Bounds CalculateBounds(const std::vector<engine::ui::UIVertex>& list);
  void Linear(engine::ui::VertexHelper& vh, const std::vector<engine::ui::UIVertex>& list) const;
  void Radial(engine::ui::VertexHelper& vh, const std::vector<engine::ui::UIVertex>& list) const;
  std::vector<float> FindStops(float zo, float min, float size) const;
  void SplitTrianglesAtStops(engine::ui::VertexHelper& vh, const std::vector<engine::ui::UIVertex>& list,
                             const std::vector<float>& stops) const;
  engine::ui::UIVertex CreateSplitVertex(const engine::ui::UIVertex& a, const engine::ui::UIVertex& b,
                                         float s) const;
  engine::ui::Color32 Blend(engine::ui::Color32 vertex, engine::Vec4 gradient) const;
  float Axis(const engine::ui::UIVertex& v) const {
    return gradientType_ == GradientType::Horizontal ? v.position.x : v.position.y;
  }

  GradientType gradientType_ = GradientType::Horizontal;
  BlendMode blendMode_ = BlendMode::Multiply;
  bool complexGradient_ = true;
  float offset_ = 0;
  float zoom_ = 1;
  engine::Gradient effectGradient_;
};

}  // namespace Varnholt::Strideon::UI
