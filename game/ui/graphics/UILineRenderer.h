#pragma once
// A thick line drawn as quads through 2D points: one strip or separate pairs, optionally
// with square caps half a thickness long, bevel or miter joins between strip segments,
// the points first smoothed into cubic Bézier curves, and a sprite stretched along it whose
// left and right borders show on the caps. Points are canvas units from the pivot (the
// point (0, 0) lands at (−pivot.x, −pivot.y)) or, with RelativeSize, fractions of the
// rectangle. A mesh over 64000 vertices is refused with an error and drawn empty.
// Each renderer keeps its own UV tables. A joint computes its crossing points only where it
// uses them, so a joint of zero angle puts no NaN in a vertex. Non-finite points are a load
// error; set from code they draw nothing and log once.
#include <memory>
#include <string>
#include <vector>

#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Varnholt::Utils {

enum class SegmentType { Start = 0, Middle = 1, End = 2, Full = 3 };
enum class JoinType { Bevel = 0, Miter = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(JoinType) { return {0, 1}; }
enum class BezierType { None = 0, Quick = 1, Basic = 2, Improved = 3 };
constexpr std::pair<int64_t, int64_t> EnumLimits(BezierType) { return {0, 3}; }

class UILineRenderer : public engine::ui::Graphic {
 public:
  STRIDEON_COMPONENT_TYPE("UILineRenderer")
  static constexpr int kMaxVertices = 64000;

  // Written directly by callers that rebuild through a disable and enable (the line chart).
  std::vector<engine::Vec2> m_points;
  JoinType LineJoins = JoinType::Bevel;
  BezierType BezierMode = BezierType::None;

  const std::vector<engine::Vec2>& Points() const { return m_points; }
  // Stores and refreshes only when the points differ from those held.
  void SetPoints(std::vector<engine::Vec2> points);
  const std::vector<std::vector<engine::Vec2>>& Segments() const { return segments_; }
  void SetSegments(std::vector<std::vector<engine::Vec2>> segments);
  bool RelativeSize() const { return relative_; }
  void SetRelativeSize(bool on);
  float LineThickness() const { return thickness_; }
  void SetLineThickness(float t);
  bool LineList() const { return pairs_; }
  void SetLineList(bool on);
  bool LineCaps() const { return caps_; }
  void SetLineCaps(bool on);
  int BezierSegmentsPerCurve() const { return bezierSegments_; }
  // Stored only: shows at the next full refresh.
  void SetBezierSegmentsPerCurve(int n) { bezierSegments_ = n; }
  const std::shared_ptr<engine::ui::Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<engine::ui::Sprite> s);
  void SetSprite(const std::string& reference);
  // The sprite in effect: the override while one is set.
  const std::shared_ptr<engine::ui::Sprite>& ActiveSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
  void SetOverrideSprite(std::shared_ptr<engine::ui::Sprite> s);

  // Point `index` (from 1) of the points, or of segment `segmentIndex` (from 1), or counted
  // through all segments; out of range throws std::out_of_range.
  engine::Vec2 GetPosition(int index, int segmentIndex = 0) const;
  engine::Vec2 GetPositionBySegment(int index, int segment) const;
  // The point of p1–p2 nearest p (p1 when they coincide).
  static engine::Vec2 GetClosestPoint(engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p);

  const engine::Texture* MainTexture() const override;
  void Visit(engine::FieldVisitor& v) override;

 protected:
  void OnPopulateMesh(engine::ui::VertexHelper& vh) override;

 private:
  struct Quad {
    engine::ui::UIVertex v[4];
  };
  enum UvPoint { OuterLeftBottom, OuterLeftTop, InnerLeftBottom, InnerRightBottom, InnerLeftTop, InnerRightTop,
                 OuterRightBottom, OuterRightTop };

  void RefreshSpriteUvs();
  void PopulateLineMesh(engine::ui::VertexHelper& vh, std::vector<engine::Vec2> points);
  bool CreateLineCap(engine::Vec2 start, engine::Vec2 end, SegmentType type, Quad& out);
  Quad CreateLineSegment(engine::Vec2 start, engine::Vec2 end, SegmentType type) const;
  void Joint(Quad& a, Quad& b, engine::ui::VertexHelper& vh) const;
  static void AddQuad(engine::ui::VertexHelper& vh, const Quad& q);

  std::vector<std::vector<engine::Vec2>> segments_;
  bool relative_ = false;
  float thickness_ = 2;
  bool pairs_ = false;
  bool caps_ = false;
  int bezierSegments_ = 10;
  std::shared_ptr<engine::ui::Sprite> sprite_, overrideSprite_;
  std::string spriteRef_;
  engine::Vec2 uv_[8];
  bool loggedBadPoints_ = false;
};

}  // namespace Varnholt::Utils
