/*
 * Recolours a UI graphic's vertices from a gradient after the graphic has built its mesh. Each run
 * takes the triangles out of the vertex helper as a flat copy, optionally rebuilds the helper with
 * extra vertices, then colours whatever vertices it ends up holding. Cutting therefore has to come
 * before colouring, and the bounds are measured on the copy, so added vertices don't shift the
 * gradient. For linear types, the code that finds the cut positions and the code that colours must
 * agree on one mapping from position to gradient time. Settings changed through the setters mark
 * the effect dirty, so the mesh is modified again.
 */
#include "game/ui/graphics/UIGradientComplex.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIGradientComplex, "UIGradientComplex");

namespace Varnholt::Strideon::UI {

using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

// The default runs from black at time 0 to white at time 1, with alpha 1 throughout. At offset 0
// and zoom 1 both keys fall on the ends of the graphic, so they produce no stops and the mesh
// isn't cut.
UIGradientComplex::UIGradientComplex()
    : effectGradient_({{engine::Vec3(0), 0}, {engine::Vec3(1), 1}}, {{1, 0}, {1, 1}}) {}

void UIGradientComplex::SetGradientType(GradientType t) {
  gradientType_ = t;
  SetDirty();
}

void UIGradientComplex::SetBlendMode(BlendMode m) {
  blendMode_ = m;
  SetDirty();
}

void UIGradientComplex::SetModifyVertices(bool on) {
  complexGradient_ = on;
  SetDirty();
}

void UIGradientComplex::SetOffset(float offset) {
  // std::clamp hands NaN back unchanged because every comparison with it is false, so NaN has to
  // be caught first. Infinities need no such check: they clamp to an end of the range.
  if (std::isnan(offset)) {
    engine::Log::Warning("UIGradientComplex on '" + Name() + "': Offset NaN ignored, keeping " + std::to_string(offset_));
    return;
  }
  offset_ = std::clamp(offset, -1.0f, 1.0f);
  SetDirty();
}

void UIGradientComplex::SetZoom(float zoom) {
  if (std::isnan(zoom)) {
    engine::Log::Warning("UIGradientComplex on '" + Name() + "': Zoom NaN ignored, keeping " + std::to_string(zoom_));
    return;
  }
  // The lower limit keeps zoom away from zero, since the colouring code divides by it.
  zoom_ = std::clamp(zoom, 0.1f, 10.0f);
  SetDirty();
}

void UIGradientComplex::SetEffectGradient(engine::Gradient g) {
  effectGradient_ = std::move(g);
  SetDirty();
}

void UIGradientComplex::Visit(engine::FieldVisitor& v) {
  v.Field("gradientType", gradientType_);
  v.Field("blendMode", blendMode_);
  v.Field("complexGradient", complexGradient_);
  // Fields are read into local copies so that a NaN in the data can't overwrite the members. When
  // writing, the copies simply carry the current values out.
  float offset = offset_, zoom = zoom_;
  v.Field("offset", offset);
  v.Field("zoom", zoom);
  v.Field("_effectGradient", effectGradient_);
  if (v.Reading()) {
    // The same rules as the setters: clamped, NaN keeping the value before.
    if (!std::isnan(offset)) offset_ = std::clamp(offset, -1.0f, 1.0f);
    else engine::Log::Warning(v.Where() + ": UIGradientComplex: offset NaN ignored");
    if (!std::isnan(zoom)) zoom_ = std::clamp(zoom, 0.1f, 10.0f);
    else engine::Log::Warning(v.Where() + ": UIGradientComplex: zoom NaN ignored");
  }
}

// The list must not be empty, because the first vertex seeds all four limits; ModifyMesh returns
// before this for an empty list. Starting with minimum equal to maximum is also what makes the
// else-if tests sufficient: one point can't extend both ends.
UIGradientComplex::Bounds UIGradientComplex::CalculateBounds(const std::vector<UIVertex>& list) {
  float xMin = list[0].position.x, xMax = xMin, yMin = list[0].position.y, yMax = yMin;
  for (size_t i = list.size() - 1; i >= 1; --i) {
    const engine::Vec3& p = list[i].position;
    if (p.x > xMax) xMax = p.x;
    else if (p.x < xMin) xMin = p.x;
    if (p.y > yMax) yMax = p.y;
    else if (p.y < yMin) yMin = p.y;
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

// Override ignores the vertex's own colour altogether, alpha included. Under Multiply, a vertex
// the effect created as opaque white takes exactly the gradient's colour.
Color32 UIGradientComplex::Blend(Color32 vertex, engine::Vec4 b) const {
  const engine::Vec4 a = vertex.ToVec4();
  switch (blendMode_) {
    case BlendMode::Add: return Color32::From(a + b);
    case BlendMode::Multiply: return Color32::From(a * b);
    default: return Color32::From(b);
  }
}

void UIGradientComplex::ModifyMesh(VertexHelper& vh) {
  if (!IsActiveAndEnabled() || vh.CurrentVertCount() == 0) return;
  // This has to be a copy, since both paths may clear the helper and refill it from the list. It
  // holds three entries per triangle, so corners shared through indices appear once for each use.
  const std::vector<UIVertex> list = vh.TriangleStream();
  if (list.empty()) return;  // vertices without triangles: left as they are
  switch (gradientType_) {
    case GradientType::Horizontal:
    case GradientType::Vertical: Linear(vh, list); break;
    case GradientType::Diamond: Radial(vh, list); break;
  }
}

void UIGradientComplex::Linear(VertexHelper& vh, const std::vector<UIVertex>& list) const {
  const Bounds b = CalculateBounds(list);
  const bool horizontal = gradientType_ == GradientType::Horizontal;
  const float min = horizontal ? b.x : b.y;
  const float size = horizontal ? b.width : b.height;
  // A graphic with no extent along the axis gets scale 0 instead of a division by zero, and all
  // its vertices then take the colour at one gradient time.
  const float scale = size == 0 ? 0.0f : 1.0f / size / zoom_;
  // zo is the part of the gradient left out at each end. With zoom 2 and offset 0 it is (1 - 0.5)
  // / 2 = 0.25, so shift is -0.25 and the graphic shows times 0.25 to 0.75. With zoom below 1 it
  // is negative, and the shown range reaches beyond 0 to 1.
  const float zo = (1 - 1 / zoom_) / 2;
  const float shift = offset_ * (1 - zo) - zo;
  if (complexGradient_) {
    const std::vector<float> stops = FindStops(zo, min, size);
    // With no stops the helper keeps its original vertices and indices, and only the colours
    // change.
    if (!stops.empty()) SplitTrianglesAtStops(vh, list, stops);
  }
  const int axis = horizontal ? 0 : 1;
  for (UIVertex& v : vh.MutableVertices())
    v.color = Blend(v.color, effectGradient_.Evaluate(scale * (v.position[axis] - min) - shift));
}

// Turns key times into positions along the axis, inverting the mapping Linear colours with: start
// equals -shift, and end lies 1 / zoom after it. With zoom 2, offset 0, min 0 and size 100, a key
// at 0.5 gives (0.5 - 0.25) * 2 = 0.5, a stop at 50. Keys exactly at start or end give none, as
// the graphic's edge is already there.
std::vector<float> UIGradientComplex::FindStops(float zo, float min, float size) const {
  const float start = zo - offset_ * (1 - zo);
  const float end = (1 - zo) - offset_ * (1 - zo);
  std::vector<float> values;
  for (const auto& k : effectGradient_.ColorKeys()) {
    // Stopping at the first key past the end relies on the keys being in ascending time order.
    if (k.Time >= end) break;
    if (k.Time > start) values.push_back((k.Time - start) * zoom_);
  }
  for (const auto& k : effectGradient_.AlphaKeys()) {
    if (k.Time >= end) break;
    if (k.Time > start) values.push_back((k.Time - start) * zoom_);
  }
  // Colour and alpha stops were gathered one after the other. The spacing test below and the
  // binary search in SplitTrianglesAtStops both need them in a single ascending order.
  std::sort(values.begin(), values.end());
  std::vector<float> stops;
  for (float value : values) {
    const float s = min + size * value;
    // This also merges a colour key and an alpha key at the same time. Distance is measured from
    // the last stop kept, so of 50, 51 and 52 the first and third remain.
    if (stops.empty() || !(s - stops.back() < 2)) stops.push_back(s);
  }
  return stops;
}

// Needs s strictly between a and b on the gradient's axis, which keeps the divisor from being
// zero. r is the fraction of the way from a to b: with a at 0, b at 10 and s at 4 it is 0.4.
// Position across the axis and uv0 are interpolated by r, while z and normal come from a.
UIVertex UIGradientComplex::CreateSplitVertex(const UIVertex& a, const UIVertex& b, float s) const {
  UIVertex v;
  float r;
  if (gradientType_ == GradientType::Horizontal) {
    r = (a.position.x - s) / (a.position.x - b.position.x);
    v.position = {s, a.position.y - r * (a.position.y - b.position.y), a.position.z};
  } else {
    r = (a.position.y - s) / (a.position.y - b.position.y);
    v.position = {a.position.x - r * (a.position.x - b.position.x), s, a.position.z};
  }
  v.uv0 = a.uv0 - r * (a.uv0 - b.uv0);
  v.normal = a.normal;
  v.tangent = engine::Vec4(0);
  v.color = Color32{255, 255, 255, 255};
  return v;
}

// Each triangle is cut into slabs between consecutive stops: the part at or below a stop
// is fanned into triangles, the rest goes on to the next stop. Each triangle written has
// vertices of its own; a triangle no stop crosses is copied whole.
void UIGradientComplex::SplitTrianglesAtStops(VertexHelper& vh, const std::vector<UIVertex>& list,
                                              const std::vector<float>& stops) const {
  vh.Clear();
  std::vector<UIVertex> rest, below, above;
  // Fans a polygon around its first vertex, so four corners become triangles 0-1-2 and 0-2-3. That
  // works because a triangle cut by parallel lines only leaves convex pieces.
  auto emit = [&vh](const std::vector<UIVertex>& poly) {
    if (poly.size() < 3) return;
    const uint32_t first = static_cast<uint32_t>(vh.CurrentVertCount());
    for (const UIVertex& v : poly) vh.AddVert(v);
    for (uint32_t k = 1; k + 1 < poly.size(); ++k) vh.AddTriangle(first, first + k, first + k + 1);
  };
  vh.MutableVertices().reserve(list.size() + list.size() / 2);
  vh.MutableIndices().reserve(list.size() + list.size() / 2);
  for (size_t t = 0; t + 2 < list.size(); t += 3) {
    const float a0 = Axis(list[t]), a1 = Axis(list[t + 1]), a2 = Axis(list[t + 2]);
    const float lo = std::min({a0, a1, a2}), hi = std::max({a0, a1, a2});
    // The first stop above the triangle's low end: none inside it, and it is copied whole.
    const auto first = std::upper_bound(stops.begin(), stops.end(), lo);
    if (first == stops.end() || !(*first < hi)) {
      const uint32_t base = static_cast<uint32_t>(vh.CurrentVertCount());
      for (size_t k = 0; k < 3; ++k) vh.AddVert(list[t + k]);
      vh.AddTriangle(base, base + 1, base + 2);
      continue;
    }
    rest.assign(list.begin() + t, list.begin() + t + 3);
    for (auto it = first; it != stops.end(); ++it) {
      const float s = *it;
      bool crosses = false;
      for (const UIVertex& v : rest) crosses |= Axis(v) < s;
      bool beyond = false;
      for (const UIVertex& v : rest) beyond |= Axis(v) > s;
      if (!beyond) break;      // wholly at or below this stop, so below every later one
      if (!crosses) continue;  // wholly at or above it
      below.clear();
      above.clear();
      for (size_t i = 0; i < rest.size(); ++i) {
        const UIVertex& a = rest[i];
        const UIVertex& b = rest[(i + 1) % rest.size()];
        const float pa = Axis(a), pb = Axis(b);
        // A vertex lying exactly on the stop goes to both sides, so neither piece loses a corner.
        // A triangle at 0, 10, 10 cut at 4 leaves three vertices below and four above, which makes
        // three triangles in all.
        if (pa <= s) below.push_back(a);
        if (pa >= s) above.push_back(a);
        if ((pa < s && pb > s) || (pa > s && pb < s)) {
          // The lower end is passed first whichever way the edge runs, so neighbouring triangles
          // that share an edge compute identical cut points and no crack opens between them.
          const UIVertex cut = pa < s ? CreateSplitVertex(a, b, s) : CreateSplitVertex(b, a, s);
          below.push_back(cut);
          above.push_back(cut);
        }
      }
      emit(below);
      rest.swap(above);
    }
    emit(rest);
  }
}

void UIGradientComplex::Radial(VertexHelper& vh, const std::vector<UIVertex>& list) const {
  const size_t n = list.size();
  const Bounds b = CalculateBounds(list);
  // Gradient time is distance from the centre divided by height times zoom, less the offset. With
  // height 100, zoom 1 and offset 0, a vertex 50 units away takes the colour at 0.5. Width plays
  // no part.
  const float scale = b.height == 0 ? 0.0f : 1.0f / b.height / zoom_;
  const float r = (b.y + b.height / 2) / 2;
  const engine::Vec3 centre{r, r, list[0].position.z};
  if (complexGradient_) {
    vh.Clear();
    // The listed vertices go in first, in order, so their indices match their list positions and
    // the centre's index is n.
    for (const UIVertex& v : list) vh.AddVert(v);
    UIVertex c;
    c.position = centre;
    c.normal = list[0].normal;
    c.tangent = engine::Vec4(0);
    c.color = Color32{255, 255, 255, 255};
    c.uv0 = {0.5f, 0.5f};
    vh.AddVert(c);
    const uint32_t centreIndex = static_cast<uint32_t>(n);
    // Every pair of consecutive list vertices forms a triangle with the centre, and the last one
    // after the loop joins the ends. These replace the original triangles: six listed vertices
    // give six fan triangles.
    for (uint32_t k = 1; k < n; ++k) vh.AddTriangle(k - 1, k, centreIndex);
    vh.AddTriangle(0, static_cast<uint32_t>(n - 1), centreIndex);
  }
  for (UIVertex& v : vh.MutableVertices())
    v.color = Blend(v.color, effectGradient_.Evaluate(scale * glm::distance(v.position, centre) - offset_));
}

}  // namespace Varnholt::Strideon::UI
