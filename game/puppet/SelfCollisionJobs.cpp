#include "game/puppet/SelfCollisionJobs.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

namespace Varnholt::Strideon::Resources::Scripts {

using engine::Vec3;

namespace {
constexpr float kSphereVolume = 4.1887903f;  // 4π/3

// A float's bits as an unsigned key in the float's order; -0 and +0 alike.
uint32_t OrderedBits(float x) {
  uint32_t u;
  std::memcpy(&u, &x, sizeof u);
  if (u == 0x80000000u) u = 0;
  return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
}

// Stable radix sort by X in four passes of a byte (a pass whose byte every key shares is
// skipped). The keys come from the cache job in index order, so equal X stay by index:
// the order of ParticleSortKey's operator<, reached without comparisons.
void SortByX(ParticleSortKey* keys, ParticleSortKey* scratch, int n) {
  uint32_t counts[4][256] = {};
  for (int k = 0; k < n; ++k) {
    const uint32_t b = OrderedBits(keys[k].X);
    for (int d = 0; d < 4; ++d) ++counts[d][(b >> (8 * d)) & 0xff];
  }
  ParticleSortKey* from = keys;
  ParticleSortKey* to = scratch;
  for (int d = 0; d < 4; ++d) {
    uint32_t* c = counts[d];
    if (std::any_of(c, c + 256, [&](uint32_t v) { return v == static_cast<uint32_t>(n); })) continue;
    uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) sum += std::exchange(c[v], sum);
    for (int k = 0; k < n; ++k) to[c[(OrderedBits(from[k].X) >> (8 * d)) & 0xff]++] = from[k];
    std::swap(from, to);
  }
  if (from != keys) std::copy(from, from + n, keys);
}

// Particle A of one sweep: its own copy of its position moves as it meets others.
struct Sweeper {
  int a;
  Vec3 pA;
  Vec3 vA;
  float rA, wA;
};

enum class Meet { Apart, Touching, Pushed };

// The pair rule for A and the key at sorted place j.
[[gnu::always_inline]] inline Meet MeetKey(Sweeper& s, int j, const SortedParticle* sorted, const ParticleSortKey* sortKeys,
                    const Vec3* velocity, float radiusScale, float bounce, ParticleContactQueue::Producer& out) {
  const Vec3 pB = sorted[j].position;
  const float rB = sorted[j].size * 0.5f * radiusScale;
  const Vec3 diff = s.pA - pB;
  const float d2 = glm::dot(diff, diff);
  const float reach = s.rA + rB;
  if (!(d2 < reach * reach)) return Meet::Apart;
  // Size 0, or the same point (no direction to push along): skipped.
  if (!(rB > 0) || d2 == 0) return Meet::Touching;
  const float d = std::sqrt(d2);
  // Overlapping by less than the rounding of the distance: the push would be zero and
  // its direction 0/0, which would give both particles NaN velocities. Skipped too.
  if (!(d < reach)) return Meet::Touching;
  const int b = sortKeys[j].Index;
  const Vec3 pen = diff * ((reach - d) / d);
  const float wB = 1.0f / (kSphereVolume * rB * rB * rB);
  const float shareA = s.wA / (s.wA + wB), shareB = wB / (s.wA + wB);
  s.pA += pen * shareA;
  const Vec3 normal = pen / glm::length(pen);
  const float vn = glm::dot(normal, s.vA - velocity[b]);
  if (vn > 0) return Meet::Pushed;  // already parting
  const float impulse = -vn * (bounce + 1.0f) / (s.wA + wB);
  out.Enqueue({s.a, pen * shareA, normal * impulse * s.wA, b, -pen * shareB, -normal * impulse * wB});
  return Meet::Pushed;
}

// A worker's own scratch for the grid: one bit per later sorted place for the keys the
// grid offers A (all clear between uses), and per bucket the first place past the key
// being swept, valid where its stamp is the batch's.
struct GridScratch {
  std::vector<uint64_t> candidates;
  std::vector<int32_t> cursor;
  std::vector<uint32_t> stamp;
  uint32_t stampNow = 0;
};
thread_local GridScratch tScratch;
}  // namespace

void SelfCollisionBuffers::Allocate(int capacity) {
  const auto n = static_cast<size_t>(std::max(0, capacity));
  sortKeyBuffer.assign(n, ParticleSortKey{});
  sortScratch.assign(n, ParticleSortKey{});
  sortedBuffer.assign(n, SortedParticle{});
  grid.Reserve(capacity);
  plan = {};
  contactQueue = ParticleContactQueue{};
  contactQueue.SetProducers((capacity + CollisionJob::kBatch - 1) / CollisionJob::kBatch);
}

void SelfCollisionBuffers::Release() {
  std::vector<ParticleSortKey>().swap(sortKeyBuffer);
  std::vector<ParticleSortKey>().swap(sortScratch);
  std::vector<SortedParticle>().swap(sortedBuffer);
  grid.Release();
  plan = {};
  contactQueue = ParticleContactQueue{};
}

SelfCollisionPass::SelfCollisionPass(SelfCollisionBuffers& buffers, ParticleArrays* particles, float bounce,
                                     float radiusScale, float maxDiameter)
    : cache{buffers.sortKeyBuffer.data(), particles},
      sort{buffers.sortKeyBuffer.data(), particles, &buffers, radiusScale, maxDiameter},
      collision{buffers.sortKeyBuffer.data(), &buffers, particles, &buffers.contactQueue, bounce, radiusScale,
                maxDiameter},
      apply{&buffers.contactQueue, particles} {}

void CacheJob::Execute(int start, int count) const {
  const int end = std::min(start + count, particles->count);
  for (int i = start; i < end; ++i) sortKeys[i] = {particles->position[i].x, i};
}

void SortJob::Execute() const {
  const int n = particles->count;
  SortByX(sortKeys, buffers->sortScratch.data(), n);
  SortedParticle* sorted = buffers->sortedBuffer.data();
  float maxRadius = 0;
  for (int k = 0; k < n; ++k) {
    const int i = sortKeys[k].Index;
    sorted[k] = {particles->position[i], particles->size[i]};
    const float r = sorted[k].size * 0.5f * radiusScale;  // as the sweep reckons it
    if (r > maxRadius) maxRadius = r;
  }
  SweepPlan& plan = buffers->plan;
  plan = {};
  // Only while no two radii add up to more than maxDiameter does the sweep meet every
  // key A overlaps; a grown particle makes its results depend on where it stops, so the
  // plain sweep runs.
  if (!useGrid || n == 0 || !(maxRadius > 0) || !(maxRadius + maxRadius <= maxDiameter) || !(columnScale > 1)) return;
  const float width = maxDiameter * columnScale;
  if (!buffers->grid.Build(&sorted[0].position, sizeof(SortedParticle), n, width)) return;
  // The room A has to move before a key outside its columns could reach it, less a bound
  // on the rounding of coordinates as large as these.
  const float room = width - (maxRadius + maxRadius);
  const float rounding = 16 * FLT_EPSILON * (buffers->grid.MaxAbsCoordinate() + 3 * width);
  if (!(room - rounding > 0.25f * room)) return;
  plan.gridReady = true;
  plan.margin = room - rounding;
  plan.maxRadius = maxRadius;
}

void CollisionJob::Execute(int start, int count) const {
  const int n = particles->count;
  const int end = std::min(start + count, n);
  if (start >= end) return;
  ParticleContactQueue::Producer out = collisions->ProducerFor(start / kBatch);
  const Vec3* velocity = particles->velocity;
  const SortedParticle* sorted = buffers->sortedBuffer.data();
  const ParticleGrid& grid = buffers->grid;
  const bool gridReady = sweep && buffers->plan.gridReady;
  const float margin2 = buffers->plan.margin * buffers->plan.margin;
  const float maxRadius = buffers->plan.maxRadius;
  // The columns' width is also how far from the anchor a key may lie and still be met.
  const float columnReach = grid.Width();
  const ParticleGrid::Item* items = grid.Items();
  GridScratch& scratch = tScratch;
  std::vector<uint64_t>& bits = scratch.candidates;
  std::vector<int32_t>& cursor = scratch.cursor;
  std::vector<uint32_t>& stamp = scratch.stamp;
  uint32_t batchStamp = 0;
  if (gridReady) {
    if (bits.size() < static_cast<size_t>(n / 64 + 1)) bits.resize(static_cast<size_t>(n / 64 + 1), 0);
    if (stamp.size() < grid.Buckets()) {
      stamp.assign(grid.Buckets(), 0);
      cursor.assign(grid.Buckets(), 0);
      scratch.stampNow = 0;
    }
    if (++scratch.stampNow == 0) {  // wrapped: no old stamp may pass for this batch's
      std::fill(stamp.begin(), stamp.end(), 0);
      scratch.stampNow = 1;
    }
    batchStamp = scratch.stampNow;
  }
  // The first place past a given x, for the keys after `after`.
  const auto placePast = [&](int after, float x) {
    return static_cast<int>(std::upper_bound(sortKeys + after + 1, sortKeys + n, x,
                                             [](float v, const ParticleSortKey& k) { return v < k.X; }) -
                            sortKeys);
  };
  int windowEnd = start + 1;  // past the last key within maxDiameter of key i along x
  int columnsEnd = start + 1;   // past the last key within the columns' reach of key i along x

  for (int i = start; i < end; ++i) {
    Sweeper s;
    s.a = sortKeys[i].Index;
    s.pA = sorted[i].position;
    s.vA = velocity[s.a];
    s.rA = sorted[i].size * 0.5f * radiusScale;
    if (!(s.rA > 0)) continue;  // a size-0 particle touches nothing
    s.wA = 1.0f / (kSphereVolume * s.rA * s.rA * s.rA);
    const auto meet = [&](int j) __attribute__((always_inline)) { return MeetKey(s, j, sorted, sortKeys, velocity, radiusScale, bounce, out); };

    if (!sweep) {
      for (int j = i + 1; j < n; ++j) meet(j);
      continue;
    }
    const float x = s.pA.x;
    windowEnd = std::max(windowEnd, i + 1);
    while (windowEnd < n && sortKeys[windowEnd].X <= x + maxDiameter) ++windowEnd;
    if (!gridReady || windowEnd - i - 1 < gridFrom) {
      for (int j = i + 1; j < n; ++j)
        // No overlap and beyond reach along x: no later key can overlap while no
        // particle is larger than the start size's upper bound.
        if (meet(j) == Meet::Apart && sorted[j].position.x - s.pA.x > maxDiameter) break;
      continue;
    }

    // Through the grid. Every later key that can overlap A while A stays within `margin`
    // of `anchor` lies in the columns within `reach` of the anchor in y and z, before
    // `last` (the first key further than `reach` along x), and nearer the anchor than
    // rA + reach - maxRadius: the radii of A and of the largest particle, and the room
    // between the columns' reach and twice the largest radius.
    columnsEnd = std::max(columnsEnd, i + 1);
    while (columnsEnd < n && sortKeys[columnsEnd].X <= x + columnReach) ++columnsEnd;
    Vec3 anchor = s.pA;
    int after = i, last = columnsEnd;
    const float near = s.rA + columnReach - maxRadius, near2 = near * near;
    for (;;) {
      // Mark the candidates: later than `after`, before `last`.
      const int base = after + 1;
      int words = 0;
      const int y0 = grid.ColumnOf(anchor.y - columnReach), y1 = grid.ColumnOf(anchor.y + columnReach);
      const int z0 = grid.ColumnOf(anchor.z - columnReach), z1 = grid.ColumnOf(anchor.z + columnReach);
      for (int cy = y0; cy <= y1; ++cy)
        for (int cz = z0; cz <= z1; ++cz) {
          const uint32_t b = grid.BucketOf(cy, cz);
          int32_t from;
          if (after == i) {
            // The batch's keys come in order: a bucket's first place past i only moves on.
            int32_t& c = cursor[b];
            if (stamp[b] != batchStamp) {
              stamp[b] = batchStamp;
              c = grid.Begin(b);
            }
            const int32_t stop = grid.End(b);
            while (c < stop && items[c].place <= i) ++c;
            from = c;
          } else {
            from = static_cast<int32_t>(
                std::upper_bound(items + grid.Begin(b), items + grid.End(b), after,
                                 [](int place, const ParticleGrid::Item& item) { return place < item.place; }) -
                items);
          }
          for (int32_t k = from, stop = grid.End(b); k < stop && items[k].place < last; ++k) {
            const Vec3 q = items[k].position - anchor;
            const int bit = items[k].place - base;
            bits[static_cast<size_t>(bit >> 6)] |= uint64_t{glm::dot(q, q) < near2} << (bit & 63);
            words = std::max(words, (bit >> 6) + 1);
          }
        }
      // Meet them in sorted order; gather again once A has moved too far.
      bool regather = false;
      for (int w = 0; w < words; ++w) {
        uint64_t word = std::exchange(bits[static_cast<size_t>(w)], 0);
        while (word && !regather) {
          const int j = base + w * 64 + std::countr_zero(word);
          word &= word - 1;
          if (meet(j) != Meet::Pushed) continue;
          const Vec3 moved = s.pA - anchor;
          if (glm::dot(moved, moved) > margin2) {
            regather = true;
            anchor = s.pA;
            after = j;
          }
        }
        if (regather) {
          std::fill(bits.begin() + w + 1, bits.begin() + words, 0);
          break;
        }
      }
      if (!regather || after + 1 >= n) break;
      last = placePast(after, anchor.x + columnReach);
    }
  }
}

void ApplyCollisionsJob::Execute() const {
  Vec3* position = particles->position;
  Vec3* velocity = particles->velocity;
  collisions->Drain([&](const ParticleContact& c) {
    position[c.IndexA] += c.PositionDeltaA;
    velocity[c.IndexA] += c.VelocityDeltaA;
    position[c.IndexB] += c.PositionDeltaB;
    velocity[c.IndexB] += c.VelocityDeltaB;
  });
}

void RunSelfCollisionPass(ParticleArrays& particles, SelfCollisionBuffers& buffers, float bounce, float radiusScale,
                          float maxDiameter, PairSearch search, float columnScale) {
  if (buffers.Capacity() < particles.count) buffers.Allocate(particles.count);
  SelfCollisionPass pass(buffers, &particles, bounce, radiusScale, maxDiameter);
  pass.sort.useGrid = search == PairSearch::Sweep || search == PairSearch::Grid;
  pass.sort.columnScale = columnScale;
  pass.collision.sweep = search != PairSearch::BruteForce;
  if (search == PairSearch::Grid) pass.collision.gridFrom = 0;
  pass.cache.Execute(0, particles.count);
  pass.sort.Execute();
  for (int start = 0; start < particles.count; start += CollisionJob::kBatch)
    pass.collision.Execute(start, CollisionJob::kBatch);
  pass.apply.Execute();
}

}  // namespace Varnholt::Strideon::Resources::Scripts
