/*
 * Evaluates chains of cubic curves and turns them into point lists. SetControlPoints comes first,
 * as it sets the curve count the samplers rely on; the adaptive one builds each curve by recursive
 * halving.
 */
#include "game/ui/graphics/BezierPath.h"

#include <cmath>

namespace Varnholt::Utils {

using engine::Vec2;

namespace {
Vec2 Normalised(Vec2 v) {
  const float len = glm::length(v);
  // Too short to have a direction: zero avoids dividing by nothing.
  return len > 1e-5f ? v / len : Vec2(0);
}
}  // namespace

void BezierPath::SetControlPoints(const std::vector<Vec2>& points) {
  controlPoints_ = points;
  // Seven points give (7 - 1) / 3 = 2 curves; an empty list gives -1 / 3, which truncates to 0.
  curveCount_ = (static_cast<int>(points.size()) - 1) / 3;
}

Vec2 BezierPath::CubicBezierPoint(float t, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3) {
  const float u = 1 - t;
  return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

Vec2 BezierPath::CurvePoint(int curve, float t) const {
  // The index is not checked: it must lie in 0 to CurveCount() - 1.
  const size_t i = static_cast<size_t>(curve) * 3;
  return CubicBezierPoint(t, controlPoints_[i], controlPoints_[i + 1], controlPoints_[i + 2], controlPoints_[i + 3]);
}

std::vector<Vec2> BezierPath::SamplePerCurve() const {
  std::vector<Vec2> out;
  for (int j = 0; j < curveCount_; ++j) {
    if (j == 0) out.push_back(CurvePoint(0, 0));
    for (int k = 1; k <= segmentsPerCurve; ++k) out.push_back(CurvePoint(j, static_cast<float>(k) / segmentsPerCurve));
  }
  return out;
}

std::vector<Vec2> BezierPath::SampleSequential() const {
  std::vector<Vec2> out;
  const int n = static_cast<int>(controlPoints_.size());
  for (int i = 0; i < n - 3; i += 3) {
    if (i == 0) out.push_back(controlPoints_[0]);
    for (int k = 1; k <= segmentsPerCurve; ++k)
      out.push_back(CubicBezierPoint(static_cast<float>(k) / segmentsPerCurve, controlPoints_[i], controlPoints_[i + 1],
                                     controlPoints_[i + 2], controlPoints_[i + 3]));
  }
  return out;
}

std::vector<Vec2> BezierPath::SampleAdaptive() const {
  std::vector<Vec2> out;
  for (int j = 0; j < curveCount_; ++j) {
    std::vector<Vec2> curve = SubdivideCurve(j);
    // Later curves skip their first point, already added as the previous curve's end.
    out.insert(out.end(), curve.begin() + (j > 0 ? 1 : 0), curve.end());
  }
  return out;
}

std::vector<Vec2> BezierPath::SubdivideCurve(int curve) const {
  std::vector<Vec2> list{CurvePoint(curve, 0), CurvePoint(curve, 1)};
  SubdivideRange(curve, 0, 1, list, 1);
  return list;
}

// Inserts the points between t0 and t1 before index `at`, the place of the range's end, and
// returns how many.
int BezierPath::SubdivideRange(int curve, float t0, float t1, std::vector<Vec2>& list, int at) const {
  int count = 0;
  for (;;) {
    const Vec2 a = CurvePoint(curve, t0), b = CurvePoint(curve, t1);
    const Vec2 ab = a - b;
    if (!(glm::dot(ab, ab) >= minimumSqrDistance)) return count;  // close, or not a number
    const float tm = (t0 + t1) / 2;
    const Vec2 m = CurvePoint(curve, tm);
    const Vec2 l = Normalised(a - m), r = Normalised(b - m);
    // On a straight run the directions oppose and the dot product is -1, so splitting stops. The
    // curve's middle is split regardless, since an S-shaped curve can cross its chord there.
    if (!(glm::dot(l, r) > divisionThreshold || std::fabs(tm - 0.5f) < 1e-4f)) return count;
    const int n = SubdivideRange(curve, t0, tm, list, at);
    list.insert(list.begin() + at + n, m);
    // If the left half added 2 points from index 1, m lands at 3 and the right half goes on at 4.
    // The loop handles that half without recursing.
    at += n + 1;
    count += n + 1;
    t0 = tm;
  }
}

}  // namespace Varnholt::Utils
