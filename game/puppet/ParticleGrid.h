#pragma once
// A hashed grid of square columns along the world x axis over the fluid's particles in
// sorted order, so that the self-collision sweep can look up a particle's neighbours in
// space instead of reading every later key along x. A column is cut by y and z only, so
// its particles, listed by sorted place, also come in ascending x: the part of a column
// within reach along x is one run of it. A bucket lists the sorted places of the
// particles whose columns hash to it, ascending; columns that share a bucket only add
// candidates, never hide one. Built once per pass by the sort job, read by every
// collision batch.
//
// The bucket lists are kept as two arrays, of each particle's sphere (centre and radius)
// and of its sorted place, so that a reader can test several spheres of a run at once;
// each has kPad entries past the last particle, so that a reader may load a few entries
// past a run (and ignore them).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace Varnholt::Strideon::Resources::Scripts {

class ParticleGrid {
 public:
  static constexpr int kPad = 4;

  // Room for up to `capacity` particles; the only allocation.
  void Reserve(int capacity);
  void Release();
  int Capacity() const { return capacity_; }

  // Files n particles (sorted places 0..n-1; positions and sizes each `stride` bytes
  // apart from `first` and `firstSize`) into columns `width` units wide, each with its
  // radius size × 0.5 × radiusScale. False when no grid can be built for them: more than the
  // capacity, a width that is not positive, or a coordinate that is not finite or too
  // large for a column index.
  bool Build(const engine::Vec3* first, const float* firstSize, size_t stride, int n, float width, float radiusScale);

  float Width() const { return width_; }
  // The largest absolute coordinate at the last build (the rounding error bound's scale).
  float MaxAbsCoordinate() const { return maxAbs_; }
  int ColumnOf(float v) const { return static_cast<int>(std::floor(v * invWidth_)); }
  uint32_t Buckets() const { return mask_ + 1; }
  uint32_t BucketOf(int y, int z) const {
    return (static_cast<uint32_t>(y) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask_;
  }
  // A bucket's particles, ascending by sorted place, are entries Begin(b) .. End(b) - 1 of
  // the arrays below: each one's coordinates and radius, read in bucket order without a jump to its
  // sorted place, and that place.
  int32_t Begin(uint32_t b) const { return start_[b]; }
  int32_t End(uint32_t b) const { return start_[b + 1]; }
  struct Sphere {
    float x, y, z, radius;
  };
  const Sphere* Spheres() const { return spheres_.data(); }
  const int32_t* Places() const { return place_.data(); }

 private:
  int capacity_ = 0;
  uint32_t mask_ = 0;
  float width_ = 0, invWidth_ = 0, maxAbs_ = 0;
  std::vector<uint32_t> bucketOf_;  // per sorted place
  std::vector<int32_t> start_;      // per bucket, and one past the last
  std::vector<Sphere> spheres_;     // bucket by bucket, then kPad more
  std::vector<int32_t> place_;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
