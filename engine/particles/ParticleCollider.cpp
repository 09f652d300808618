/*
 * Keeps moving particles out of boxes, spheres and capsules and reflects their velocity at the
 * contact. Collide chooses the test by kind: spheres and capsules share PushOutOfSphere, while a
 * box tests the path of the step first and the end point second. Each contact ends in Respond with
 * the surface normal.
 */
#include "engine/particles/ParticleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

void Respond(Vec3& v, const Vec3& n, float bounce) {
  const float vn = glm::dot(v, n);
  // A particle already leaving (vn >= 0) keeps its velocity. With vn = -4 and bounce 0.5, 6n is
  // added and the normal speed becomes +2.
  if (vn < 0) v -= (1.0f + bounce) * vn * n;
}

// Entry of the segment a -> b into the box |q| <= h (local frame): parameter and normal.
bool SegmentEntersBox(const Vec3& a, const Vec3& b, const Vec3& h, float& tEnter, Vec3& normal) {
  float t0 = 0, t1 = 1;
  int axis = -1;
  float sign = 0;
  const Vec3 d = b - a;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    float ta = (-h[i] - a[i]) / d[i], tb = (h[i] - a[i]) / d[i];
    float s = -1;
    if (ta > tb) {
      std::swap(ta, tb);
      s = 1;
    }
    // The path enters the box at its latest crossing into a slab and leaves at the earliest
    // crossing out of one; entry after exit is a miss.
    if (ta > t0) {
      t0 = ta;
      axis = i;
      sign = s;
    }
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  if (axis < 0) return false;  // started inside
  tEnter = t0;
  normal = Vec3(0);
  normal[axis] = sign;
  return true;
}

bool PushOutOfSphere(const Vec3& c, float reach, Vec3& p, Vec3& v, float bounce) {
  Vec3 d = p - c;
  const float d2 = glm::dot(d, d);
  if (d2 >= reach * reach) return false;
  const float len = std::sqrt(d2);
  // At the exact centre there is no direction to normalise, so +y is used.
  const Vec3 n = len > 1e-9f ? d / len : Vec3(0, 1, 0);
  p = c + n * reach;
  Respond(v, n, bounce);
  return true;
}

}  // namespace

bool ParticleCollider::Collide(const Vec3& from, Vec3& p, Vec3& v, float r, float bounce) const {
  switch (kind) {
    case Kind::Sphere:
      return PushOutOfSphere(centre, radius + r, p, v, bounce);
    case Kind::Capsule: {
      Vec3 axisDir(0);
      axisDir[axis] = 1;
      axisDir = rotation * axisDir;
      // The nearest point of the core segment serves as a sphere's centre; the clamp makes the
      // ends round.
      const float t = std::clamp(glm::dot(p - centre, axisDir), -halfSegment, halfSegment);
      return PushOutOfSphere(centre + axisDir * t, radius + r, p, v, bounce);
    }
    case Kind::Box: {
      const Quat inv = glm::conjugate(rotation);
      const Vec3 h = halfExtents + Vec3(r);
      const Vec3 q = inv * (p - centre);
      const Vec3 q0 = inv * (from - centre);
      float tEnter = 0;
      Vec3 nLocal;
      if (SegmentEntersBox(q0, q, h, tEnter, nLocal)) {
        // Back to where it met the surface.
        Vec3 local = q0 + (q - q0) * tEnter;
        p = centre + rotation * local;
        Respond(v, rotation * nLocal, bounce);
        return true;
      }
      if (std::abs(q.x) >= h.x || std::abs(q.y) >= h.y || std::abs(q.z) >= h.z) return false;
      // Inside from the start of the step: out through the nearest face.
      int best = 0;
      // For q = (0.9, 0.2, 0) and h = (1, 1, 1) the depths are 0.1, 0.8 and 1, so the particle
      // leaves through +x.
      float depth = h.x - std::abs(q.x);
      for (int i = 1; i < 3; ++i) {
        const float di = h[i] - std::abs(q[i]);
        if (di < depth) {
          depth = di;
          best = i;
        }
      }
      Vec3 local = q;
      const float s = q[best] >= 0 ? 1.0f : -1.0f;
      local[best] = s * h[best];
      nLocal = Vec3(0);
      nLocal[best] = s;
      p = centre + rotation * local;
      Respond(v, rotation * nLocal, bounce);
      return true;
    }
  }
  return false;
}

}  // namespace engine
