#include "game/puppet/ParticleGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "game/puppet/PrefetchForWrite.h"

namespace Varnholt::Strideon::Resources::Scripts {

namespace {
// At least twice as many buckets as particles, so that few occupied columns share one.
uint32_t HashedBuckets(int n) {
  uint32_t buckets = 1;
  while (buckets < 2u * static_cast<uint32_t>(n)) buckets <<= 1;
  return buckets;
}
}  // namespace

void ParticleGrid::Reserve(int capacity) {
  capacity_ = std::max(0, capacity);
  // The hashed table is the largest; a dense one is never larger.
  start_.assign(static_cast<size_t>(HashedBuckets(capacity_)) + 1, 0);
  const size_t padded = static_cast<size_t>(capacity_) + kPad;
  place_.assign(padded, 0);
  used_ = 0;
}

void ParticleGrid::Release() {
  std::vector<int32_t>().swap(start_);
  std::vector<int32_t>().swap(place_);
  capacity_ = 0;
  used_ = 0;
}

bool ParticleGrid::Begin(int n, float width, float minY, float maxY, float minZ, float maxZ, float maxAbs) {
  if (n > capacity_ || !(width > 0) || start_.empty()) return false;
  // Column indices of every coordinate, and of it moved by a few columns, must fit an int;
  // the negated form also turns away NaN and the infinities.
  if (!(maxAbs / width < 1e9f) || !(std::fabs(minY) <= maxAbs && std::fabs(maxY) <= maxAbs) ||
      !(std::fabs(minZ) <= maxAbs && std::fabs(maxZ) <= maxAbs))
    return false;
  n_ = n;
  width_ = width;
  invWidth_ = 1.0f / width;
  maxAbs_ = maxAbs;
  const int y0 = ColumnOf(minY), z0 = ColumnOf(minZ);
  const uint64_t ny = static_cast<uint64_t>(static_cast<int64_t>(ColumnOf(maxY)) - y0 + 1);
  const uint64_t nz = static_cast<uint64_t>(static_cast<int64_t>(ColumnOf(maxZ)) - z0 + 1);
  const uint32_t hashed = HashedBuckets(n);
  // A column of its own for each in the rectangle (and the one outside) where that table
  // is no larger than the hashed one.
  dense_ = ny * nz < hashed;
  if (dense_) {
    y0_ = y0;
    z0_ = z0;
    ny_ = static_cast<uint32_t>(ny);
    nz_ = static_cast<uint32_t>(nz);
    outside_ = ny_ * nz_;
    used_ = outside_ + 1;
  } else {
    mask_ = hashed - 1;
    used_ = hashed;
  }
  std::fill(start_.begin(), start_.begin() + used_ + 1, 0);
  return true;
}

void ParticleGrid::Finish(const engine::Vec3* first, size_t stride) {
  // Each bucket's end, then filled from the back so that its places come out ascending
  // and its entry ends at its start (a particle's bucket found again: cheaper than
  // storing it).
  for (size_t b = 1; b <= used_; ++b) start_[b] += start_[b - 1];
  const auto bucketAt = [&](int k) {
    const engine::Vec3& p = *reinterpret_cast<const engine::Vec3*>(reinterpret_cast<const std::byte*>(first) +
                                                                    stride * static_cast<size_t>(k));
    return BucketOf(ColumnOf(p.y), ColumnOf(p.z));
  };
  // A bucket is filled backwards, one entry at a time: the line two lines below its next
  // entry is asked for as each entry is written, so that it comes in long before it is
  // written (the last pass's collision batches read it on other cores).
  constexpr size_t kAhead = 32;
  for (int k = n_ - 1; k >= 0; --k) {
    const auto e = static_cast<size_t>(--start_[bucketAt(k)]);
    PrefetchForWrite(&place_[e >= kAhead ? e - kAhead : 0]);
    place_[e] = k;
  }
}

}  // namespace Varnholt::Strideon::Resources::Scripts
