/*
 * Builds a line's mesh in stages: points are optionally smoothed, mapped into the rectangle's
 * space, turned into a list of quads, joined where neighbours meet, and only then written to the
 * vertex helper. The quads wait in a list because a joint moves corners of both neighbours before
 * either is written. The corner order set when a segment is created is relied on by the joints and
 * by the triangle indices. Single points take precedence over segments, which are drawn one after
 * another into the same helper. Texture coordinates come from a table refreshed from the active
 * sprite before each build.
 */
#include "game/ui/graphics/UILineRenderer.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/graphics/BezierPath.h"

STRIDEON_COMPONENT(Varnholt::Utils::UILineRenderer, "UILineRenderer");

namespace Varnholt::Utils {

using engine::Vec2;
using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

namespace {

// Vectors of about zero length give zero instead of NaN, so a segment between coincident points
// collapses to a quad without area.
Vec2 Normalised(Vec2 v) {
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec2(0);
}

bool AllFinite(const std::vector<Vec2>& points) {
  for (Vec2 p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

}  // namespace

void UILineRenderer::SetPoints(std::vector<Vec2> points) {
  // Setting equal points costs no rebuild. Code that has written m_points directly can't use this
  // call with the same values to force a refresh.
  if (points == m_points) return;
  m_points = std::move(points);
  SetAllDirty();
}

void UILineRenderer::SetSegments(std::vector<std::vector<Vec2>> segments) {
  segments_ = std::move(segments);
  SetAllDirty();
}

void UILineRenderer::SetRelativeSize(bool on) {
  relative_ = on;
  SetAllDirty();
}

void UILineRenderer::SetLineThickness(float t) {
  thickness_ = t;
  SetAllDirty();
}

void UILineRenderer::SetLineList(bool on) {
  pairs_ = on;
  SetAllDirty();
}

void UILineRenderer::SetLineCaps(bool on) {
  caps_ = on;
  SetAllDirty();
}

void UILineRenderer::SetSprite(std::shared_ptr<engine::ui::Sprite> s) {
  // The table of texture coordinates depends only on the active sprite, so it is recomputed just
  // when the sprite changes; the graphic is marked dirty either way.
  if (s != sprite_) {
    sprite_ = std::move(s);
    spriteRef_ = sprite_ ? sprite_->name : "";
    RefreshSpriteUvs();
  }
  SetAllDirty();
}

void UILineRenderer::SetSprite(const std::string& reference) {
  SetSprite(reference.empty() ? std::shared_ptr<engine::ui::Sprite>() : engine::ui::LoadSprite(reference));
  // The other overload has just stored the sprite's name here. The reference as given must replace
  // it, because Visit compares against this string to decide whether to load again.
  spriteRef_ = reference;
}

void UILineRenderer::SetOverrideSprite(std::shared_ptr<engine::ui::Sprite> s) {
  if (s == overrideSprite_) return;
  overrideSprite_ = std::move(s);
  RefreshSpriteUvs();
  SetAllDirty();
}

const engine::Texture* UILineRenderer::MainTexture() const {
  const auto& s = ActiveSprite();
  return s ? s->texture.get() : nullptr;
}

void UILineRenderer::Visit(engine::FieldVisitor& v) {
  VisitGraphic(v);
  v.Field("m_points", m_points);
  v.Field("m_segments", segments_);
  v.Field("useRectAsNormalizedSpace", relative_);
  v.Field("lineThickness", thickness_);
  v.Field("drawPointsAsPairs", pairs_);
  v.Field("lineCaps", caps_);
  v.Field("LineJoins", LineJoins);
  v.Field("BezierMode", BezierMode);
  v.Field("bezierSegmentsPerCurve", bezierSegments_);
  // Read into a copy so that the new reference can be compared with the one whose sprite is
  // already held.
  std::string ref = spriteRef_;
  v.Field("m_Sprite", ref);
  if (!v.Reading()) return;
  if (!AllFinite(m_points)) throw engine::Error(v.Where() + ": UILineRenderer: m_points holds a non-finite point");
  for (size_t i = 0; i < segments_.size(); ++i)
    if (!AllFinite(segments_[i]))
      throw engine::Error(v.Where() + ": UILineRenderer: m_segments[" + std::to_string(i) + "] holds a non-finite point");
  // An unchanged reference keeps the current sprite without loading it again.
  if (ref != spriteRef_) {
    try {
      SetSprite(ref);
    } catch (const std::exception& e) {
      throw engine::Error(v.Where() + " field 'm_Sprite': " + e.what());
    }
  }
  SetAllDirty();
}

// Fills the eight texture coordinates that CreateLineSegment picks from: the outer ones follow the
// sprite's edges, the inner ones are inset by its borders.
void UILineRenderer::RefreshSpriteUvs() {
  const auto& s = ActiveSprite();
  if (!s || !s->texture) {
    // Without a texture both inner columns sit at 0.5, so the start cap spans 0 to 0.5, the end
    // cap 0.5 to 1, and the middle segments stay on the single column between.
    uv_[OuterLeftBottom] = {0, 0};
    uv_[OuterLeftTop] = {0, 1};
    uv_[InnerLeftBottom] = {0.5f, 0};
    uv_[InnerRightBottom] = {0.5f, 0};
    uv_[InnerLeftTop] = {0.5f, 1};
    uv_[InnerRightTop] = {0.5f, 1};
    uv_[OuterRightBottom] = {1, 0};
    uv_[OuterRightTop] = {1, 1};
    return;
  }
  const Vec2 o0 = s->UvMin(), o1 = s->UvMax();
  const float tw = static_cast<float>(s->texture->Width()), th = static_cast<float>(s->texture->Height());
  // Borders are in texture pixels, hence the division by the texture's size; rect.z and rect.w act
  // as width and height. For a texture 100 wide with a rect at x 20, width 40 and side borders of
  // 8, the inner columns are 0.28 and 0.52.
  const Vec2 i0{(s->rect.x + s->border.x) / tw, (s->rect.y + s->border.y) / th};
  const Vec2 i1{(s->rect.x + s->rect.z - s->border.z) / tw, (s->rect.y + s->rect.w - s->border.w) / th};
  uv_[OuterLeftBottom] = {o0.x, o0.y};
  uv_[OuterLeftTop] = {o0.x, o1.y};
  uv_[InnerLeftBottom] = {i0.x, i0.y};
  uv_[InnerRightBottom] = {i1.x, i0.y};
  uv_[InnerLeftTop] = {i0.x, i1.y};
  uv_[InnerRightTop] = {i1.x, i1.y};
  uv_[OuterRightBottom] = {o1.x, o0.y};
  uv_[OuterRightTop] = {o1.x, o1.y};
}

void UILineRenderer::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (!m_points.empty()) {
    RefreshSpriteUvs();
    PopulateLineMesh(vh, m_points);
  } else if (!segments_.empty()) {
    RefreshSpriteUvs();
    for (const auto& line : segments_) PopulateLineMesh(vh, line);
  }
}

// Takes the points by value because smoothing and scaling overwrite them; the stored points stay
// as they were set.
void UILineRenderer::PopulateLineMesh(VertexHelper& vh, std::vector<Vec2> points) {
  if (!AllFinite(points)) {
    if (!loggedBadPoints_)
      engine::Log::Error("UILineRenderer on '" + Name() + "': a point is not a finite number; the line is not drawn");
    loggedBadPoints_ = true;
    return;
  }
  // A finite line re-arms the message, so points that go bad again later are logged again.
  loggedBadPoints_ = false;
  // A cubic curve needs four control points; shorter lines are drawn straight whatever the mode.
  if (BezierMode != BezierType::None && points.size() >= 4) {
    BezierPath path;
    path.SetControlPoints(points);
    path.segmentsPerCurve = bezierSegments_;
    switch (BezierMode) {
      case BezierType::Improved: points = path.SampleSequential(); break;
      case BezierType::Basic: points = path.SamplePerCurve(); break;
      case BezierType::Quick: points = path.SampleAdaptive(); break;
      default: break;
    }
  }
  float w = 1, h = 1;
  const Vec2 pivot = GetRectTransform().Pivot();
  if (relative_) {
    const auto r = GetRectTransform().GetRect();
    w = r.width;
    h = r.height;
  }
  // With relative size off, w and h are 1, so just the pivot fraction is subtracted. With it on,
  // in a 200 by 100 rectangle with pivot (0.5, 0.5), the point (1, 1) lands at (100, 50).
  for (Vec2& p : points) p = {w * p.x - w * pivot.x, h * p.y - h * pivot.y};

  std::vector<Quad> quads;
  Quad cap;
  const size_t n = points.size();
  if (pairs_) {
    // Steps over whole pairs, so an odd point at the end is ignored: five points give two lines.
    for (size_t i = 1; i < n; i += 2) {
      const Vec2 start = points[i - 1], end = points[i];
      if (caps_ && CreateLineCap(start, end, SegmentType::Start, cap)) quads.push_back(cap);
      quads.push_back(CreateLineSegment(start, end, SegmentType::Middle));
      if (caps_ && CreateLineCap(start, end, SegmentType::End, cap)) quads.push_back(cap);
    }
  } else {
    // Written as i + 1 < n because n is unsigned: with no points, n - 1 would wrap round to a huge
    // count.
    for (size_t i = 0; i + 1 < n; ++i) {
      const Vec2 start = points[i], end = points[i + 1];
      if (caps_ && i == 0 && CreateLineCap(start, end, SegmentType::Start, cap)) quads.push_back(cap);
      quads.push_back(CreateLineSegment(start, end, SegmentType::Middle));
      if (caps_ && i + 1 == n - 1 && CreateLineCap(start, end, SegmentType::End, cap)) quads.push_back(cap);
    }
  }
  for (size_t k = 0; k < quads.size(); ++k) {
    // Has to run before quad k is written, as it may move that quad's end corners and the next
    // quad's start corners. Separate pairs are never joined.
    if (!pairs_ && k + 1 < quads.size()) Joint(quads[k], quads[k + 1], vh);
    AddQuad(vh, quads[k]);
  }
  // The count covers everything in the helper, including segment lines added earlier. At four
  // vertices a quad, a single bevelled strip of n points without caps uses 8n - 12, so 8001 points
  // fit and 8002 don't.
  if (vh.CurrentVertCount() > kMaxVertices) {
    engine::Log::Error("Max Verticies size is 64000, current mesh vertcies count is [" +
                       std::to_string(vh.CurrentVertCount()) + "] - Cannot Draw");
    vh.Clear();
  }
}

bool UILineRenderer::CreateLineCap(Vec2 start, Vec2 end, SegmentType type, Quad& out) {
  const Vec2 dir = Normalised(end - start);
  if (type == SegmentType::Start) {
    out = CreateLineSegment(start - dir * thickness_ / 2.0f, start, SegmentType::Start);
    return true;
  }
  if (type == SegmentType::End) {
    out = CreateLineSegment(end, end + dir * thickness_ / 2.0f, SegmentType::End);
    return true;
  }
  engine::Log::Error("Bad SegmentType passed in to CreateLineCap. Must be SegmentType.Start or SegmentType.End");
  return false;
}

// Corners run start right, start left, end left, end right, seen along the line with y up. From
// (0, 0) to (10, 0) with thickness 2 they are (0, -1), (0, 1), (10, 1), (10, -1). Joint and
// AddQuad index the corners by this order, so changing it means changing them as well.
UILineRenderer::Quad UILineRenderer::CreateLineSegment(Vec2 start, Vec2 end, SegmentType type) const {
  const Vec2 n = Normalised({start.y - end.y, end.x - start.x});
  const Vec2 o = n * thickness_ / 2.0f;
  const Vec2 pos[4] = {start - o, start + o, end + o, end - o};
  UvPoint uvs[4];
  switch (type) {
    case SegmentType::Start: uvs[0] = OuterLeftBottom, uvs[1] = OuterLeftTop, uvs[2] = InnerLeftTop, uvs[3] = InnerLeftBottom; break;
    case SegmentType::End: uvs[0] = InnerRightBottom, uvs[1] = InnerRightTop, uvs[2] = OuterRightTop, uvs[3] = OuterRightBottom; break;
    case SegmentType::Full: uvs[0] = OuterLeftBottom, uvs[1] = OuterLeftTop, uvs[2] = OuterRightTop, uvs[3] = OuterRightBottom; break;
    default: uvs[0] = InnerLeftBottom, uvs[1] = InnerLeftTop, uvs[2] = InnerRightTop, uvs[3] = InnerRightBottom; break;
  }
  const Color32 colour = Color32::From(Color());
  Quad q;
  for (int i = 0; i < 4; ++i) {
    q.v[i].position = engine::Vec3(pos[i], 0);
    q.v[i].color = colour;
    q.v[i].uv0 = uv_[uvs[i]];
  }
  return q;
}

// Closes the gap between the end of a and the start of b. Both edge vectors point away from the
// shared point, so theta is the angle enclosed by the two segments: π for a straight continuation,
// near 0 for a line that doubles back.
void UILineRenderer::Joint(Quad& a, Quad& b, VertexHelper& vh) const {
  if (LineJoins != JoinType::Bevel && LineJoins != JoinType::Miter) return;
  const Vec2 e1 = Vec2(a.v[1].position) - Vec2(a.v[2].position);
  const Vec2 e2 = Vec2(b.v[2].position) - Vec2(b.v[1].position);
  const float l1 = glm::length(e1), l2 = glm::length(e2);
  const Vec2 u1 = l1 > 1e-5f ? e1 / l1 : Vec2(0);
  const Vec2 u2 = l2 > 1e-5f ? e2 / l2 : Vec2(0);
  const float denom = std::sqrt(glm::dot(e1, e1) * glm::dot(e2, e2));
  // Rounding can push the cosine slightly beyond 1, where acos gives NaN, hence the clamp. A
  // segment of no length gives theta 0.
  float theta = denom < 1e-15f ? 0.0f : std::acos(std::clamp(glm::dot(e1, e2) / denom, -1.0f, 1.0f));
  // The two factors multiply to about 1, so theta stays in radians for the tangent and the limits
  // below.
  theta = theta * 57.29578f * 0.017453292f;
  // s is -1 for a left turn and 1 for a right turn or none. It decides which of the two crossing
  // points is on the inside of the bend.
  const float s = u1.x * u2.y - u1.y * u2.x >= 0 ? 1.0f : -1.0f;
  // How far the edges must be shortened or extended to meet. At a right angle tan(theta / 2) is 1,
  // so d is half the thickness. For (0, 0), (10, 0), (10, 10) with thickness 2, d is 1 and the
  // edges cross at (9, 1) inside and (11, -1) outside.
  const float d = thickness_ / (2 * std::tan(theta / 2));
  // The crossing points, made only where they are used: with θ = 0, d is infinite.
  auto p = [&] { return engine::Vec3(Vec2(a.v[2].position) - u1 * d * s, a.v[2].position.z); };
  auto q = [&] { return engine::Vec3(Vec2(a.v[3].position) + u1 * d * s, a.v[3].position.z); };
  // A miter is made only if the angle is over 15 degrees and d is under half of both edges.
  // Otherwise the spike would grow long or the inner corner would run far back along a segment, so
  // the joint falls through to the bevel.
  if (LineJoins == JoinType::Miter && d < l1 / 2 && theta > 0.2617994f && d < l2 / 2) {
    const engine::Vec3 P = p(), Q = q();
    a.v[2].position = P;
    a.v[3].position = Q;
    b.v[0].position = Q;
    b.v[1].position = P;
    return;
  }
  // Bevels move just the inner corners to their crossing point, under a stricter limit of 30
  // degrees. Sharper or shorter joints leave all corners alone, and the quad added below still
  // bridges the outer gap.
  if (d < l1 / 2 && theta > 0.5235988f && d < l2 / 2) {
    if (s < 0) {
      const engine::Vec3 P = p();
      a.v[2].position = P;
      b.v[1].position = P;
    } else {
      const engine::Vec3 Q = q();
      a.v[3].position = Q;
      b.v[0].position = Q;
    }
  }
  AddQuad(vh, Quad{{a.v[2], a.v[3], b.v[0], b.v[1]}});
}

void UILineRenderer::AddQuad(VertexHelper& vh, const Quad& q) {
  const uint32_t first = static_cast<uint32_t>(vh.CurrentVertCount());
  for (const UIVertex& v : q.v) vh.AddVert(v);
  vh.AddTriangle(first, first + 1, first + 2);
  vh.AddTriangle(first + 2, first + 3, first);
}

// Returns the point as stored, before smoothing and scaling. Counting through segments of 3 and 4
// points, index 5 becomes 5 - 3 = 2, the second point of the second segment. Index 0 turns into a
// huge unsigned value, so at() throws for it too.
Vec2 UILineRenderer::GetPosition(int index, int segmentIndex) const {
  if (segmentIndex > 0) return segments_.at(segmentIndex - 1).at(index - 1);
  if (segments_.empty()) return m_points.at(index - 1);
  size_t line = 0;
  while (line < segments_.size() && index - static_cast<int>(segments_[line].size()) >= 1) {
    index -= static_cast<int>(segments_[line].size());
    ++line;
  }
  return segments_.at(line).at(index - 1);
}

// Here the segment counts from 0 while the index still counts from 1, unlike GetPosition, where
// both count from 1.
Vec2 UILineRenderer::GetPositionBySegment(int index, int segment) const { return segments_.at(segment).at(index - 1); }

Vec2 UILineRenderer::GetClosestPoint(Vec2 p1, Vec2 p2, Vec2 p) {
  const Vec2 d = p2 - p1;
  const float len = glm::length(d);
  if (!(len > 0)) return p1;
  // Clamping keeps the result between the ends. For (0, 0) to (10, 0), the point (4, 3) gives t
  // 0.4 and so (4, 0), while (15, 3) is held at the far end.
  const float t = std::clamp(glm::dot(p - p1, d / len) / len, 0.0f, 1.0f);
  return p1 + d * t;
}

}  // namespace Varnholt::Utils
