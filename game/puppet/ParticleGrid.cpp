#include "game/puppet/ParticleGrid.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Varnholt::Strideon::Resources::Scripts {

void ParticleGrid::Reserve(int capacity) {
  capacity_ = std::max(0, capacity);
  // At least twice as many buckets as particles, so that few occupied columns share one.
  uint32_t buckets = 1;
  while (buckets < 2u * static_cast<uint32_t>(capacity_)) buckets <<= 1;
  mask_ = buckets - 1;
  bucketOf_.assign(static_cast<size_t>(capacity_), 0);
  start_.assign(static_cast<size_t>(buckets) + 1, 0);
  const size_t padded = static_cast<size_t>(capacity_) + kPad;
  spheres_.assign(padded, Sphere{0, 0, 0, 0});
  place_.assign(padded, INT32_MAX);
}

void ParticleGrid::Release() {
  std::vector<uint32_t>().swap(bucketOf_);
  std::vector<int32_t>().swap(start_);
  std::vector<Sphere>().swap(spheres_);
  std::vector<int32_t>().swap(place_);
  capacity_ = 0;
  mask_ = 0;
}

bool ParticleGrid::Build(const engine::Vec3* first, const float* firstSize, size_t stride, int n, float width,
                         float radiusScale) {
  if (n > capacity_ || !(width > 0) || start_.empty()) return false;
  const auto at = [&](int k) -> const engine::Vec3& {
    return *reinterpret_cast<const engine::Vec3*>(reinterpret_cast<const std::byte*>(first) +
                                                  stride * static_cast<size_t>(k));
  };
  float maxAbs = 0;
  for (int k = 0; k < n; ++k) {
    const engine::Vec3& p = at(k);
    // NaN fails every comparison: the negated form catches it with the infinities.
    const float m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    if (!(m <= maxAbs)) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
      maxAbs = m;
    }
  }
  // Column indices of every coordinate, and of it moved by a few columns, must fit an int.
  if (!(maxAbs / width < 1e9f)) return false;
  width_ = width;
  invWidth_ = 1.0f / width;
  maxAbs_ = maxAbs;
  std::fill(start_.begin(), start_.end(), 0);
  for (int k = 0; k < n; ++k) {
    const engine::Vec3& p = at(k);
    const uint32_t b = BucketOf(ColumnOf(p.y), ColumnOf(p.z));
    bucketOf_[static_cast<size_t>(k)] = b;
    ++start_[b];
  }
  // Each bucket's end, then filled from the back so that its places come out ascending
  // and its entry ends at its start.
  for (size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
  for (int k = n - 1; k >= 0; --k) {
    const auto e = static_cast<size_t>(--start_[bucketOf_[static_cast<size_t>(k)]]);
    const engine::Vec3& p = at(k);
    const float size = *reinterpret_cast<const float*>(reinterpret_cast<const std::byte*>(firstSize) +
                                                       stride * static_cast<size_t>(k));
    spheres_[e] = {p.x, p.y, p.z, size * 0.5f * radiusScale};
    place_[e] = k;
  }
  return true;
}

}  // namespace Varnholt::Strideon::Resources::Scripts
