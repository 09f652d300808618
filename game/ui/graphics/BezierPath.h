#pragma once
// Cubic Bézier curves through control points 3j .. 3j + 3 (consecutive curves share an end
// point; points after the last whole curve are ignored), sampled three ways: a fixed number
// of pieces per curve (per curve or straight from consecutive control points, the same
// points) or adaptively, splitting a range while its midpoint lies visibly off the chord.
#include <vector>

#include "engine/math/Math.h"

namespace Varnholt::Utils {

class BezierPath {
 public:
  int segmentsPerCurve = 10;
  // Ranges whose ends are closer than this, squared, are not split.
  float minimumSqrDistance = 0.01f;
  // A range is split while the cosine of the angle at its midpoint is above this.
  float divisionThreshold = -0.99f;

  void SetControlPoints(const std::vector<engine::Vec2>& points);
  const std::vector<engine::Vec2>& ControlPoints() const { return controlPoints_; }
  int CurveCount() const { return curveCount_; }

  static engine::Vec2 CubicBezierPoint(float t, engine::Vec2 p0, engine::Vec2 p1, engine::Vec2 p2, engine::Vec2 p3);
  engine::Vec2 CurvePoint(int curve, float t) const;

  // 1 + curves × segmentsPerCurve points.
  std::vector<engine::Vec2> SamplePerCurve() const;
  std::vector<engine::Vec2> SampleSequential() const;
  std::vector<engine::Vec2> SampleAdaptive() const;

 private:
  std::vector<engine::Vec2> SubdivideCurve(int curve) const;
  int SubdivideRange(int curve, float t0, float t1, std::vector<engine::Vec2>& list, int at) const;

  std::vector<engine::Vec2> controlPoints_;
  int curveCount_ = 0;
};

}  // namespace Varnholt::Utils
