#pragma once
// A hashed grid of cubic cells over the fluid's particles in sorted order, so that the
// self-collision sweep can look up a particle's neighbours in space instead of reading
// every later key along x. A bucket lists the sorted places of the particles whose cells
// hash to it, ascending; cells that share a bucket only add candidates, never hide one.
// Built once per pass by the sort job, read by every collision batch.
#include <cstdint>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "engine/math/Math.h"

namespace Varnholt::Strideon::Resources::Scripts {

class ParticleGrid {
 public:
  // Room for up to `capacity` particles; the only allocation.
  void Reserve(int capacity);
  void Release();
  int Capacity() const { return capacity_; }

  // Files n positions (sorted places 0..n-1, `stride` bytes apart from `first`) into
  // cells of `cell` units. False when no grid can be built for them: more than the
  // capacity, a cell size that is not positive, or a coordinate that is not finite or
  // too large for a cell index.
  bool Build(const engine::Vec3* first, size_t stride, int n, float cell);

  float Cell() const { return cell_; }
  // The largest absolute coordinate at the last build (the rounding error bound's scale).
  float MaxAbsCoordinate() const { return maxAbs_; }
  int CellOf(float v) const { return static_cast<int>(std::floor(v * invCell_)); }
  // The sorted places in the bucket of cell (x, y, z), ascending.
  std::span<const int32_t> Bucket(int x, int y, int z) const {
    const uint32_t b = Hash(x, y, z);
    return {items_.data() + start_[b], items_.data() + start_[b + 1]};
  }

 private:
  uint32_t Hash(int x, int y, int z) const {
    return (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
            static_cast<uint32_t>(z) * 83492791u) &
           mask_;
  }

  int capacity_ = 0;
  uint32_t mask_ = 0;
  float cell_ = 0, invCell_ = 0, maxAbs_ = 0;
  std::vector<uint32_t> bucketOf_;  // per sorted place
  std::vector<int32_t> start_;      // per bucket, and one past the last
  std::vector<int32_t> items_;      // sorted places, bucket by bucket
};

}  // namespace Varnholt::Strideon::Resources::Scripts
