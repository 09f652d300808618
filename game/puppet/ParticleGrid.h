#pragma once
// A grid of square columns along the world x axis over the fluid's particles in sorted
// order, so that the self-collision sweep can look up a particle's neighbours in space
// instead of reading every later key along x. A column is cut by y and z only, so its
// particles, listed by sorted place, also come in ascending x: the part of a column within
// reach along x is one run of it. A bucket lists the sorted places of the particles whose
// columns fall in it, ascending. Where the particles' columns span a small enough
// rectangle in y and z, each column of it has a bucket of its own and every column outside
// it shares one more (empty while the bounds given hold every particle); else columns are
// hashed to buckets. Columns that share a bucket only add candidates, never hide one.
// Built once per pass by the sort job, read by every collision batch.
//
// The bucket lists hold sorted places only (a reader finds a particle's sphere in the
// sorted copy it was built from); the array has kPad entries past the last particle, each
// a valid place (0), so that a reader may load a few entries past a run, and read the
// particles they name, and ignore them.
//
// A build comes in three steps, so that the builder may count its particles into their
// columns while it writes them out in sorted order: Begin (from the particles' bounds),
// Add for each particle, Finish (which files them by sorted place).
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

  // Sets up columns `width` units wide for n particles whose y and z lie within the given
  // bounds and whose largest absolute coordinate is `maxAbs`. False when no grid can be
  // built for them: more than the capacity, a width that is not positive, or bounds that
  // are not finite or too large for a column index.
  bool Begin(int n, float width, float minY, float maxY, float minZ, float maxZ, float maxAbs);
  // Counts one particle into its column by its centre's y and z (each of the n once).
  void Add(float y, float z) { ++start_[BucketOf(ColumnOf(y), ColumnOf(z))]; }
  // Lists the n particles added, by sorted place (their positions `stride` bytes apart
  // from `first`).
  void Finish(const engine::Vec3* first, size_t stride);

  float Width() const { return width_; }
  // The largest absolute coordinate at the last build (the rounding error bound's scale).
  float MaxAbsCoordinate() const { return maxAbs_; }
  // floor(v / width), for the coordinates the grid was built for and a few columns
  // beyond (well within an int): the truncation, one less below zero between integers.
  int ColumnOf(float v) const {
    const float c = v * invWidth_;
    const int t = static_cast<int>(c);
    return t - (c < static_cast<float>(t));
  }
  uint32_t BucketOf(int y, int z) const {
    if (dense_) {
      // Wrapping differences: a column below the rectangle's corner lands far above it.
      const uint32_t dy = static_cast<uint32_t>(y) - static_cast<uint32_t>(y0_);
      const uint32_t dz = static_cast<uint32_t>(z) - static_cast<uint32_t>(z0_);
      return dy < ny_ && dz < nz_ ? dy * nz_ + dz : outside_;
    }
    return (static_cast<uint32_t>(y) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u) & mask_;
  }
  // A bucket's particles, ascending by sorted place, are the places Begin(b) .. End(b) - 1
  // of Places().
  int32_t Begin(uint32_t b) const { return start_[b]; }
  int32_t End(uint32_t b) const { return start_[b + 1]; }
  const int32_t* Places() const { return place_.data(); }

 private:
  int capacity_ = 0, n_ = 0;
  bool dense_ = false;
  int32_t y0_ = 0, z0_ = 0;                // the rectangle's corner column (dense)
  uint32_t ny_ = 0, nz_ = 0, outside_ = 0;   // its size and the bucket past it (dense)
  uint32_t mask_ = 0;                      // buckets - 1 (hashed)
  uint32_t used_ = 0;                      // buckets in use at this build
  float width_ = 0, invWidth_ = 0, maxAbs_ = 0;
  std::vector<int32_t> start_;  // per bucket, and one past the last
  std::vector<int32_t> place_;  // bucket by bucket, then kPad more
};

}  // namespace Varnholt::Strideon::Resources::Scripts
