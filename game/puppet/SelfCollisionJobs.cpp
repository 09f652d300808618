#include "game/puppet/SelfCollisionJobs.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "game/puppet/PrefetchForWrite.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>
#endif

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

// Stable radix sort by X in three passes of 11, 11 and 10 bits (a pass whose digit every
// key shares is skipped). The keys come from the cache job in index order, so equal X
// stay by index: the order of ParticleSortKey's operator<, reached without comparisons.
// Returns where the sorted keys lie: `keys` or `scratch`.
const ParticleSortKey* SortByX(ParticleSortKey* keys, ParticleSortKey* scratch, int n) {
  constexpr int kBits = 11, kDigits = 1 << kBits, kPasses = 3;
  static_assert(kBits * kPasses >= 32);
  uint32_t counts[kPasses][kDigits] = {};
  for (int k = 0; k < n; ++k) {
    const uint32_t b = OrderedBits(keys[k].X);
    for (int d = 0; d < kPasses; ++d) ++counts[d][(b >> (kBits * d)) & (kDigits - 1)];
  }
  ParticleSortKey* from = keys;
  ParticleSortKey* to = scratch;
  for (int d = 0; d < kPasses; ++d) {
    uint32_t* c = counts[d];
    if (std::any_of(c, c + kDigits, [&](uint32_t v) { return v == static_cast<uint32_t>(n); })) continue;
    uint32_t sum = 0;
    for (int v = 0; v < kDigits; ++v) sum += std::exchange(c[v], sum);
    for (int k = 0; k < n; ++k) to[c[(OrderedBits(from[k].X) >> (kBits * d)) & (kDigits - 1)]++] = from[k];
    std::swap(from, to);
  }
  return from;
}

// Sorts keys (finite X within lo..hi, in index order) by X, in place: a stable radix sort
// in two passes of 11 bits by each key's level (its place on a scale of 2^22 equal steps
// from lo to hi), then insertion among the keys of one level, which keeps equal X by index.
// A key's level never falls as its X rises, so only keys of one level can be out of order,
// and with far more levels than keys few share one. False, with the keys still in index
// order among equal X, where they crowd so few levels that the insertion would cost more
// than the radix sort by X.
bool SortByLevels(ParticleSortKey* keys, ParticleSortKey* scratch, int32_t* rank, int n, float lo, float hi) {
  if (n <= 1 || !(hi > lo)) {  // one X for all: in order already
    for (int k = 0; k < n; ++k) rank[k] = k;
    return true;
  }
  constexpr int kBits = 11;
  constexpr uint32_t kDigits = 1u << kBits, kLevels = kDigits * kDigits;
  const float span = hi - lo;
  const float scale = static_cast<float>(kLevels) / span;
  if (!std::isfinite(span) || !std::isfinite(scale)) return false;
  const float top = static_cast<float>(kLevels - 1);
  const auto level = [&](float x) { return static_cast<uint32_t>(std::min((x - lo) * scale, top)); };
  uint32_t counts[2][kDigits] = {};
  for (int k = 0; k < n; ++k) {
    const uint32_t q = level(keys[k].X);
    ++counts[0][q & (kDigits - 1)];
    ++counts[1][q >> kBits];
  }
  for (auto& c : counts) {
    uint32_t sum = 0;
    for (uint32_t v = 0; v < kDigits; ++v) sum += std::exchange(c[v], sum);
  }
  for (int k = 0; k < n; ++k) scratch[counts[0][level(keys[k].X) & (kDigits - 1)]++] = keys[k];
  for (int k = 0; k < n; ++k) {
    const ParticleSortKey key = scratch[k];
    const uint32_t e = counts[1][level(key.X) >> kBits]++;
    keys[e] = key;
    rank[key.Index] = static_cast<int32_t>(e);
  }
  // Most keys are already past the one before: the loop's test rarely holds.
  int64_t budget = 8 * static_cast<int64_t>(n);
  for (int k = 1; k < n; ++k) {
    const ParticleSortKey key = keys[k];
    if (!(key.X < keys[k - 1].X)) continue;
    int j = k;
    for (; j > 0 && key.X < keys[j - 1].X; --j) {
      keys[j] = keys[j - 1];
      rank[keys[j].Index] = j;
    }
    keys[j] = key;
    rank[key.Index] = j;
    budget -= k - j;
    if (budget < 0) return false;
  }
  return true;
}

// Particle A of one sweep: its own copy of its position moves as it meets others.
struct Sweeper {
  int a;
  Vec3 pA;
  Vec3 vA;
  float rA, wA;
};

enum class Meet { Apart, Touching, Pushed };

// The pair rule for A and particle b (centre pB, radius rB). Where pushes come thick and
// whether the pair parts is a coin toss, the contact is better written either way and only
// kept when they approach (`writeAlways`) than chosen by a branch.
template <bool writeAlways = false>
[[gnu::always_inline]] inline Meet MeetParticle(Sweeper& s, Vec3 pB, float rB, int b, const Vec3* velocity,
                                                float bounce, ParticleContactQueue::Producer& out) {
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
  const Vec3 pen = diff * ((reach - d) / d);
  const float wB = 1.0f / (kSphereVolume * rB * rB * rB);
  const float shareA = s.wA / (s.wA + wB), shareB = wB / (s.wA + wB);
  s.pA += pen * shareA;
  const Vec3 normal = pen / glm::length(pen);
  const float vn = glm::dot(normal, s.vA - velocity[b]);
  if (!writeAlways && vn > 0) return Meet::Pushed;  // already parting: nothing is recorded
  const float impulse = -vn * (bounce + 1.0f) / (s.wA + wB);
  out.EnqueueIf({s.a, pen * shareA, normal * impulse * s.wA, b, -pen * shareB, -normal * impulse * wB}, !(vn > 0));
  return Meet::Pushed;
}

// The pair rule for A and the key at sorted place j.
[[gnu::always_inline]] inline Meet MeetKey(Sweeper& s, int j, const SortedParticle* sorted, const ParticleSortKey* sortKeys,
                    const Vec3* velocity, float radiusScale, float bounce, ParticleContactQueue::Producer& out) {
  return MeetParticle(s, sorted[j].position, sorted[j].size * 0.5f * radiusScale, sortKeys[j].Index, velocity, bounce,
                      out);
}

// Appends to `found` the sorted places of the entries from..stop-1 of a bucket that lie
// before sorted place `last` and nearer `anchor` than `reach` plus their own radius
// (size × 0.5 × radiusScale, from the sorted copy), ascending; returns the new end of
// `found`. The bucket's places ascend, so the run ends at the first entry at or past
// `last`. `found` needs room for stop - from + 4 places.
int32_t* FindNear(const ParticleGrid& grid, const SortedParticle* sorted, float radiusScale, int32_t from,
                  int32_t stop, int last, Vec3 anchor, float reach, int32_t* found) {
  const int32_t* P = grid.Places();
#if defined(__SSE2__)
  // Four entries at a time; the grid's padding makes the loads past `stop` safe. Every
  // lane is written and only the near ones kept: whether an entry is near is a coin toss,
  // which a branch per entry would pay for in mispredictions.
  const __m128 ax = _mm_set1_ps(anchor.x), ay = _mm_set1_ps(anchor.y), az = _mm_set1_ps(anchor.z);
  const __m128 reach4 = _mm_set1_ps(reach), halfScale = _mm_set1_ps(0.5f * radiusScale);
  const __m128i lastPlace = _mm_set1_epi32(last);
  for (int32_t k = from; k < stop; k += 4) {
    const int valid = stop - k >= 4 ? 0xf : (1 << (stop - k)) - 1;
    const __m128 before = _mm_castsi128_ps(
        _mm_cmplt_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(P + k)), lastPlace));
    __m128 x = _mm_loadu_ps(&sorted[P[k]].position.x), y = _mm_loadu_ps(&sorted[P[k + 1]].position.x),
           z = _mm_loadu_ps(&sorted[P[k + 2]].position.x), size = _mm_loadu_ps(&sorted[P[k + 3]].position.x);
    _MM_TRANSPOSE4_PS(x, y, z, size);
    const __m128 dx = _mm_sub_ps(x, ax);
    const __m128 dy = _mm_sub_ps(y, ay);
    const __m128 dz = _mm_sub_ps(z, az);
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const int inRun = _mm_movemask_ps(before) & valid;
    const __m128 limit = _mm_add_ps(_mm_mul_ps(size, halfScale), reach4);
    const int m = _mm_movemask_ps(_mm_and_ps(_mm_cmplt_ps(d2, _mm_mul_ps(limit, limit)), before)) & inRun;
    for (int l = 0; l < 4; ++l) {
      *found = P[k + l];
      found += (m >> l) & 1;
    }
    if (inRun != valid) break;
  }
#else
  for (int32_t k = from; k < stop && P[k] < last; ++k) {
    const SortedParticle& b = sorted[P[k]];
    const Vec3 q = b.position - anchor;
    *found = P[k];
    const float limit = b.size * 0.5f * radiusScale + reach;
    found += glm::dot(q, q) < limit * limit;
  }
#endif
  return found;
}

// Merges the ascending runs of `from` (run r ends at runs[r]; the first starts at 0) into
// one ascending run; `other` has as much room. Returns where the merged run lies (`from`
// or `other`). Each step takes the smaller head without a branch.
int32_t* MergeRuns(int32_t* from, int32_t* other, std::vector<int32_t>& runs) {
  while (runs.size() > 1) {
    size_t kept = 0;
    int32_t begin = 0;
    for (size_t r = 0; r < runs.size(); r += 2) {
      const int32_t mid = runs[r];
      if (r + 1 == runs.size()) {
        std::copy(from + begin, from + mid, other + begin);
        runs[kept++] = mid;
        break;
      }
      const int32_t end = runs[r + 1];
      const int32_t* a = from + begin;
      const int32_t* const aEnd = from + mid;
      const int32_t* b = from + mid;
      const int32_t* const bEnd = from + end;
      int32_t* out = other + begin;
      while (a != aEnd && b != bEnd) {
        const bool takeB = *b < *a;
        *out++ = takeB ? *b : *a;
        b += takeB;
        a += !takeB;
      }
      out = std::copy(a, aEnd, out);
      std::copy(b, bEnd, out);
      runs[kept++] = end;
      begin = end;
    }
    runs.resize(kept);
    std::swap(from, other);
  }
  return from;
}

// The keys of the columns around one column, ascending by sorted place, with their
// spheres one array per coordinate, so that a block of them tests at once.
struct NeighbourList {
  int32_t cy = 0, cz = 0;  // the column in the middle
  uint32_t stamp = 0;      // valid while it is the worker's current one
  int32_t after = 0;       // it holds the keys after this sorted place
  int32_t begin = 0, end = 0;  // entries in the pool
  int32_t from = 0, to = 0;    // the current particle's first key past it, and past its reach
};

struct NeighbourPool {
  static constexpr int kPad = 8;  // entries past the last that a block test may read
  std::vector<int32_t> place;
  std::vector<float> x, y, z, r;
  int32_t used = 0, capacity = 0;
  void Reserve(int32_t entries) {
    if (capacity >= entries) return;
    capacity = entries;
    place.assign(static_cast<size_t>(entries) + kPad, 0);
    for (auto* v : {&x, &y, &z, &r}) v->assign(static_cast<size_t>(entries) + kPad, 0.0f);
  }
};

// Under ThreadSanitizer the loader's choice of form would run instrumented code before
// the sanitizer has started, so that build keeps the one plain form.
#if defined(__SANITIZE_THREAD__)
#define STRIDEON_ONE_FORM
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STRIDEON_ONE_FORM
#endif
#endif

// Rounding aside, the block tests below reckon overlap as the pair rule does; the slack
// keeps them on the safe side of it (a key kept that does not overlap costs a call of the
// pair rule, a key dropped that does would be a lost contact).
constexpr float kOverlapSlack = 1.0f + 1.0f / 4096;

// The first of the spheres from..to-1 that may overlap A's (centre p, radius rA), or `to`
// if none does. The arrays may be read up to 7 entries past `to`.
#if defined(__SSE2__) && !defined(STRIDEON_ONE_FORM)
// Built for processors with AVX too (eight spheres a test instead of four), the form
// chosen when the program loads.
__attribute__((target("avx"))) int32_t FirstOverlap(const NeighbourPool& pool, int32_t from, int32_t to, Vec3 p,
                                                    float rA) {
  const float *x = pool.x.data(), *y = pool.y.data(), *z = pool.z.data(), *r = pool.r.data();
  const __m256 px = _mm256_set1_ps(p.x), py = _mm256_set1_ps(p.y), pz = _mm256_set1_ps(p.z);
  const __m256 ra = _mm256_set1_ps(rA), slack = _mm256_set1_ps(kOverlapSlack);
  for (int32_t c = from; c < to; c += 8) {
    const __m256 dx = _mm256_sub_ps(px, _mm256_loadu_ps(x + c));
    const __m256 dy = _mm256_sub_ps(py, _mm256_loadu_ps(y + c));
    const __m256 dz = _mm256_sub_ps(pz, _mm256_loadu_ps(z + c));
    const __m256 d2 = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(dx, dx), _mm256_mul_ps(dy, dy)), _mm256_mul_ps(dz, dz));
    const __m256 reach = _mm256_add_ps(ra, _mm256_loadu_ps(r + c));
    const __m256 limit = _mm256_mul_ps(_mm256_mul_ps(reach, reach), slack);
    const int valid = to - c >= 8 ? 0xff : (1 << (to - c)) - 1;
    const int m = _mm256_movemask_ps(_mm256_cmp_ps(d2, limit, _CMP_LT_OQ)) & valid;
    if (m != 0) return c + std::countr_zero(static_cast<unsigned>(m));
  }
  return to;
}
__attribute__((target("default")))
#endif
int32_t FirstOverlap(const NeighbourPool& pool, int32_t from, int32_t to, Vec3 p, float rA) {
  const float *x = pool.x.data(), *y = pool.y.data(), *z = pool.z.data(), *r = pool.r.data();
#if defined(__SSE2__)
  const __m128 px = _mm_set1_ps(p.x), py = _mm_set1_ps(p.y), pz = _mm_set1_ps(p.z);
  const __m128 ra = _mm_set1_ps(rA), slack = _mm_set1_ps(kOverlapSlack);
  for (int32_t c = from; c < to; c += 4) {
    const __m128 dx = _mm_sub_ps(px, _mm_loadu_ps(x + c));
    const __m128 dy = _mm_sub_ps(py, _mm_loadu_ps(y + c));
    const __m128 dz = _mm_sub_ps(pz, _mm_loadu_ps(z + c));
    const __m128 d2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    const __m128 reach = _mm_add_ps(ra, _mm_loadu_ps(r + c));
    const __m128 limit = _mm_mul_ps(_mm_mul_ps(reach, reach), slack);
    const int valid = to - c >= 4 ? 0xf : (1 << (to - c)) - 1;
    const int m = _mm_movemask_ps(_mm_cmplt_ps(d2, limit)) & valid;
    if (m != 0) return c + std::countr_zero(static_cast<unsigned>(m));
  }
#else
  for (int32_t c = from; c < to; ++c) {
    const Vec3 d = p - Vec3(x[c], y[c], z[c]);
    const float reach = rA + r[c];
    if (glm::dot(d, d) < reach * reach * kOverlapSlack) return c;
  }
#endif
  return to;
}

// A worker's own scratch for the grid: the keys the grid offers A, and per bucket the
// first place past the key being swept, valid where its stamp is the batch's.
struct GridScratch {
  // The candidates' places as the buckets give them (a run per bucket, each ascending),
  // and room to merge the runs into one.
  std::vector<int32_t> found, merged;
  std::vector<int32_t> runs;  // where each run ends
  // A batch's particles in the order they are swept, what each one's reach ends at, and
  // where its contacts lie in `contacts`.
  std::vector<int32_t> order, windowEnds, columnsEnds, groupStarts;
  std::vector<std::pair<size_t, size_t>> ranges;
  ParticleContactQueue contacts;
  // The neighbour lists built in this batch, by column.
  static constexpr uint32_t kLists = 4096;
  std::vector<NeighbourList> lists;
  NeighbourPool pool;
  uint32_t listStamp = 0;
};
thread_local GridScratch tScratch;
}  // namespace

void SelfCollisionBuffers::Allocate(int capacity) {
  const auto n = static_cast<size_t>(std::max(0, capacity));
  sortKeyBuffer.assign(n, ParticleSortKey{});
  sortScratch.assign(n, ParticleSortKey{});
  sortRank.assign(n, 0);
  cachedBounds.assign((n + CacheJob::kBatch - 1) / CacheJob::kBatch, CachedBounds{});
  sortedBuffer.assign(n, SortedParticle{});
  cachedParticles.assign(n, SortedParticle{});
  grid.Reserve(capacity);
  plan = {};
  contactQueue = ParticleContactQueue{};
  contactQueue.SetProducers((capacity + CollisionJob::kBatch - 1) / CollisionJob::kBatch);
}

void SelfCollisionBuffers::Release() {
  std::vector<ParticleSortKey>().swap(sortKeyBuffer);
  std::vector<ParticleSortKey>().swap(sortScratch);
  std::vector<int32_t>().swap(sortRank);
  std::vector<CachedBounds>().swap(cachedBounds);
  std::vector<SortedParticle>().swap(sortedBuffer);
  std::vector<SortedParticle>().swap(cachedParticles);
  grid.Release();
  plan = {};
  contactQueue = ParticleContactQueue{};
}

SelfCollisionPass::SelfCollisionPass(SelfCollisionBuffers& buffers, ParticleArrays* particles, float bounce,
                                     float radiusScale, float maxDiameter)
    : cache{buffers.sortKeyBuffer.data(), particles, buffers.cachedParticles.data(), buffers.cachedBounds.data(),
            radiusScale},
      sort{buffers.sortKeyBuffer.data(), particles, &buffers, radiusScale, maxDiameter},
      collision{buffers.sortKeyBuffer.data(), &buffers, particles, &buffers.contactQueue, bounce, radiusScale,
                maxDiameter},
      apply{&buffers.contactQueue, particles} {}

void CacheJob::Execute(int start, int count) const {
  const int end = std::min(start + count, particles->count);
  const Vec3* const position = particles->position;
  const float* const size = particles->size;
  for (int from = start; from < end; from += kBatch) {
    const int to = std::min(from + kBatch, end);
    // The bounds of x, y, z and size over the values that are not NaN, and whether a
    // coordinate was NaN.
    constexpr float kInf = std::numeric_limits<float>::infinity();
    alignas(16) float lo[4], hi[4];
    bool nan = false;
#if defined(__SSE2__)
    // The four of a copy at once; min and max keep their second operand where the first
    // is NaN, as the plain form's comparisons do.
    __m128 lo4 = _mm_set1_ps(kInf), hi4 = _mm_set1_ps(-kInf), nan4 = _mm_setzero_ps();
    for (int i = from; i < to; ++i) {
      const Vec3 p = position[i];
      sortKeys[i] = {p.x, i};
      const __m128 v = _mm_setr_ps(p.x, p.y, p.z, size[i]);
      _mm_storeu_ps(&copy[i].position.x, v);
      lo4 = _mm_min_ps(v, lo4);
      hi4 = _mm_max_ps(v, hi4);
      nan4 = _mm_or_ps(nan4, _mm_cmpunord_ps(v, v));
    }
    _mm_store_ps(lo, lo4);
    _mm_store_ps(hi, hi4);
    nan = (_mm_movemask_ps(nan4) & 0x7) != 0;
#else
    std::fill(lo, lo + 4, kInf);
    std::fill(hi, hi + 4, -kInf);
    for (int i = from; i < to; ++i) {
      const Vec3 p = position[i];
      const float s = size[i];
      sortKeys[i] = {p.x, i};
      copy[i] = {p, s};
      const float v[4] = {p.x, p.y, p.z, s};
      for (int c = 0; c < 4; ++c) {
        lo[c] = v[c] < lo[c] ? v[c] : lo[c];
        hi[c] = v[c] > hi[c] ? v[c] : hi[c];
      }
      nan |= (p.x != p.x) | (p.y != p.y) | (p.z != p.z);
    }
#endif
    // An infinity shows in the bounds.
    bool finite = !nan;
    for (int c = 0; c < 3; ++c) finite &= std::isfinite(lo[c]) && std::isfinite(hi[c]);
    // The largest radius (size × 0.5 × radiusScale, as the sweep reckons it; 0 for none
    // above 0): of the largest size where the scale is positive, else of the smallest, as
    // the radius never falls as the size rises, or never rises.
    const float r = (radiusScale > 0 ? hi[3] : lo[3]) * 0.5f * radiusScale;
    bounds[from / kBatch] = {{lo[0], lo[1], lo[2]}, {hi[0], hi[1], hi[2]}, r > 0 ? r : 0.0f, finite};
  }
}

void SortJob::Execute() const {
  const int n = particles->count;
  // The cache batches' bounds, together.
  CachedBounds all;
  all.min = Vec3(std::numeric_limits<float>::infinity());
  all.max = -all.min;
  for (int b = 0; b * CacheJob::kBatch < n; ++b) {
    const CachedBounds& part = buffers->cachedBounds[static_cast<size_t>(b)];
    all.min = glm::min(all.min, part.min);
    all.max = glm::max(all.max, part.max);
    all.maxRadius = std::max(all.maxRadius, part.maxRadius);
    all.finite = all.finite && part.finite;
  }
  ParticleSortKey* const scratch = buffers->sortScratch.data();
  int32_t* const rank = buffers->sortRank.data();
  const bool ranked = all.finite && SortByLevels(sortKeys, scratch, rank, n, all.min.x, all.max.x);
  if (!ranked) {
    const ParticleSortKey* const order = SortByX(sortKeys, scratch, n);
    if (order != sortKeys) std::copy(order, order + n, sortKeys);
  }

  // Whether the grid serves this pass. Only while no two radii add up to more than
  // maxDiameter does the sweep meet every key A overlaps; a grown particle makes its
  // results depend on where it stops, so the plain sweep runs.
  SweepPlan& plan = buffers->plan;
  plan = {};
  const float maxRadius = all.maxRadius;
  const float reach = maxDiameter * columnScale;
  const float maxAbs = std::max({-all.min.x, all.max.x, -all.min.y, all.max.y, -all.min.z, all.max.z, 0.0f});
  // The room A has to move before a key further than the reach could touch it, less a
  // bound on the rounding of coordinates as large as these.
  const float room = reach - (maxRadius + maxRadius);
  const float rounding = 16 * FLT_EPSILON * (maxAbs + 3 * reach);
  ParticleGrid& grid = buffers->grid;
  const bool useTheGrid = useGrid && n > 0 && all.finite && maxRadius > 0 && maxRadius + maxRadius <= maxDiameter &&
                          columnScale > 1 && room - rounding > 0.25f * room &&
                          grid.Begin(n, reach, all.min.y, all.max.y, all.min.z, all.max.z, maxAbs);

  // Each particle's position and size in the keys' order (counted into the grid's columns
  // on the way). Where the level sort gave each particle its sorted place, the cache
  // batches' copies are read in index order, each line other threads wrote once and
  // whole, and written to their places (the lines asked for a stretch ahead: the last
  // pass's collision batches read them on other cores); else read in sorted order, one
  // jump each, asked for a stretch ahead so that many of those reads are in flight at once.
  SortedParticle* const sorted = buffers->sortedBuffer.data();
  const SortedParticle* const cached = buffers->cachedParticles.data();
  const auto copy = [&](auto file) {
    if (ranked) {
      constexpr int kAhead = 48;
      for (int i = 0; i < n; ++i) {
        if (i + kAhead < n) PrefetchForWrite(&sorted[rank[i + kAhead]]);
        const SortedParticle q = cached[i];
        sorted[rank[i]] = q;
        if constexpr (decltype(file)::value) grid.Add(q.position.y, q.position.z);
      }
      return;
    }
    constexpr int kAhead = 32;
    for (int k = 0; k < n; ++k) {
      if (k + kAhead < n) __builtin_prefetch(&cached[sortKeys[k + kAhead].Index]);
      const SortedParticle q = cached[sortKeys[k].Index];
      sorted[k] = q;
      if constexpr (decltype(file)::value) grid.Add(q.position.y, q.position.z);
    }
  };
  if (!useTheGrid) {
    copy(std::false_type{});
    return;
  }
  copy(std::true_type{});
  grid.Finish(&sorted[0].position, sizeof(SortedParticle));
  plan.gridReady = true;
  plan.margin = room - rounding;
  plan.maxRadius = maxRadius;
}

void CollisionJob::Execute(int start, int count) const {
  const int n = particles->count;
  const int end = std::min(start + count, n);
  if (start >= end) return;
  const Vec3* velocity = particles->velocity;
  const SortedParticle* sorted = buffers->sortedBuffer.data();
  const ParticleGrid& grid = buffers->grid;
  const bool gridReady = sweep && buffers->plan.gridReady;
  const float margin2 = buffers->plan.margin * buffers->plan.margin;
  const float maxRadius = buffers->plan.maxRadius;
  // The columns' width is also how far from the anchor a key may lie and still be met.
  const float columnReach = grid.Width();
  const int32_t* places = grid.Places();
  GridScratch& scratch = tScratch;
  std::vector<int32_t>& found = scratch.found;
  std::vector<int32_t>& merged = scratch.merged;
  std::vector<int32_t>& runs = scratch.runs;
  if (gridReady) {
    if (found.size() < static_cast<size_t>(n) + 4) {
      found.resize(static_cast<size_t>(n) + 4);
      merged.resize(static_cast<size_t>(n) + 4);
    }
    runs.reserve(64);
    if (scratch.contacts.Producers() == 0) scratch.contacts.SetProducers(1);
    if (scratch.lists.size() < GridScratch::kLists) scratch.lists.assign(GridScratch::kLists, NeighbourList{});
    scratch.pool.Reserve(2 * n + 1024);
    if (++scratch.listStamp == 0) {
      for (NeighbourList& l : scratch.lists) l.stamp = 0;
      scratch.listStamp = 1;
    }
    scratch.pool.used = 0;
  }
  // The first place past a given x, for the keys after `after`.
  const auto placePast = [&](int after, float x) {
    return static_cast<int>(std::upper_bound(sortKeys + after + 1, sortKeys + n, x,
                                             [](float v, const ParticleSortKey& k) { return v < k.X; }) -
                            sortKeys);
  };
  // A neighbour list holds the keys before `listLast`, which is past the reach of every
  // anchor at most `listX` along x.
  const float listX = gridReady ? sortKeys[end - 1].X + buffers->plan.margin : 0;
  const int listLast = gridReady ? placePast(start, listX + columnReach) : 0;
  // A bucket's first entry past sorted place i.
  const auto firstPast = [&](uint32_t b, int i) {
    return static_cast<int32_t>(std::upper_bound(places + grid.Begin(b), places + grid.End(b), i) - places);
  };
  const auto slotOf = [](int cy, int cz) {
    static_assert(GridScratch::kLists == 1u << 12);
    return (static_cast<uint32_t>(cy) * 0x9E3779B1u + static_cast<uint32_t>(cz) * 0x85EBCA77u) >> 20;
  };
  // From the list of the keys after i and before listLast in the columns around the
  // anchor's, the entries later than `after` and before `last`; none (-1) where no list
  // serves: the columns the anchor's candidates may lie in reach further, or the pool has
  // no room.
  struct Range {
    int32_t from = -1, to = -1;
  };
  // Whether `list` holds every key later than `after` and before `last` of the columns
  // y0..y1 × z0..z1: those around its own column, and others only if they have none.
  const auto serves = [&](const NeighbourList& list, int y0, int y1, int z0, int z1, int after, int last) {
    for (int cy = y0; cy <= y1; ++cy)
      for (int cz = z0; cz <= z1; ++cz) {
        if (std::abs(cy - list.cy) <= 1 && std::abs(cz - list.cz) <= 1) continue;
        const uint32_t b = grid.BucketOf(cy, cz);
        const int32_t* const e = places + grid.End(b);
        const int32_t* const k = std::upper_bound(places + grid.Begin(b), e, after);
        if (k != e && *k < last) return false;
      }
    return true;
  };
  // The entries later than `after` and before `last` of a list that holds every key after
  // i and before listLast in the columns around the anchor's (or, for a particle pushed
  // from its first column, around that one: `home`), where one serves; else none (-1).
  // Lists are built for the columns the batch's particles start in.
  const auto neighboursOf = [&](Vec3 anchor, float near, int i, int after, int last,
                                const NeighbourList*& home) -> Range {
    const int y0 = grid.ColumnOf(anchor.y - near), y1 = grid.ColumnOf(anchor.y + near);
    const int z0 = grid.ColumnOf(anchor.z - near), z1 = grid.ColumnOf(anchor.z + near);
    const int cy = grid.ColumnOf(anchor.y), cz = grid.ColumnOf(anchor.z);
    NeighbourPool& pool = scratch.pool;
    NeighbourList& list = scratch.lists[slotOf(cy, cz)];
    const int32_t* const P = pool.place.data();
    if (after != i) {
      const NeighbourList* use = nullptr;
      // A column's list built for a later particle lacks the keys up to that one.
      if (list.stamp == scratch.listStamp && list.cy == cy && list.cz == cz && list.after <= after &&
          serves(list, y0, y1, z0, z1, after, last))
        use = &list;
      else if (home != nullptr && serves(*home, y0, y1, z0, z1, after, last))
        use = home;
      if (use == nullptr) return {};
      const auto from = static_cast<int32_t>(std::upper_bound(P + use->begin, P + use->end, after) - P);
      return {from, static_cast<int32_t>(std::lower_bound(P + from, P + use->end, last) - P)};
    }
    home = nullptr;
    if (list.stamp != scratch.listStamp || list.cy != cy || list.cz != cz) {
      NeighbourList probe;
      probe.cy = cy;
      probe.cz = cz;
      if (!serves(probe, y0, y1, z0, z1, after, last)) return {};
      // Each bucket of the nine columns once (columns may share one), its keys after i
      // and before listLast.
      uint32_t buckets[9];
      int kinds = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dz = -1; dz <= 1; ++dz) {
          const uint32_t b = grid.BucketOf(cy + dy, cz + dz);
          if (std::find(buckets, buckets + kinds, b) == buckets + kinds) buckets[kinds++] = b;
        }
      runs.clear();
      int32_t* foundEnd = found.data();
      for (int k = 0; k < kinds; ++k) {
        const int32_t from = firstPast(buckets[k], i);
        const int32_t* const stop = std::lower_bound(places + from, places + grid.End(buckets[k]), listLast);
        foundEnd = std::copy(places + from, stop, foundEnd);
        if (stop != places + from) runs.push_back(static_cast<int32_t>(foundEnd - found.data()));
      }
      // A list holds each key once, so at most all n: the pool has room for two.
      const int32_t count = static_cast<int32_t>(foundEnd - found.data());
      if (count > pool.capacity - pool.used) {  // full: every list is dropped
        if (++scratch.listStamp == 0) {
          for (NeighbourList& l : scratch.lists) l.stamp = 0;
          scratch.listStamp = 1;
        }
        pool.used = 0;
      }
      const int32_t* const keys = MergeRuns(found.data(), merged.data(), runs);
      list = {cy, cz, scratch.listStamp, i, pool.used, pool.used + count, pool.used, pool.used};
      for (int32_t k = 0; k < count; ++k) {
        const auto e = static_cast<size_t>(pool.used + k);
        const SortedParticle& q = sorted[keys[k]];
        pool.place[e] = keys[k];
        pool.x[e] = q.position.x;
        pool.y[e] = q.position.y;
        pool.z[e] = q.position.z;
        pool.r[e] = q.size * 0.5f * radiusScale;
      }
      pool.used += count;
    } else if (!serves(list, y0, y1, z0, z1, after, last)) {
      return {};
    }
    home = &list;
    // A column's particles come in order: both ends only move on.
    while (list.from < list.end && P[list.from] <= i) ++list.from;
    list.to = std::max(list.to, list.from);
    while (list.to < list.end && P[list.to] < last) ++list.to;
    return {list.from, list.to};
  };
  // Where most of them go through the grid, the batch's particles are swept column by
  // column (each column's in order), so that a column's list is read while it is at hand,
  // and their contacts then go to the queue in the batch's order; else in order, straight
  // to the queue.
  const int batchSize = end - start;
  std::vector<int32_t>& order = scratch.order;
  std::vector<int32_t>& windowEnds = scratch.windowEnds;  // past the last key within maxDiameter along x
  std::vector<int32_t>& columnsEnds = scratch.columnsEnds;  // past the last within the columns' reach
  bool byColumn = false;
  if (gridReady) {
    order.resize(static_cast<size_t>(batchSize));
    windowEnds.resize(static_cast<size_t>(batchSize));
    columnsEnds.resize(static_cast<size_t>(batchSize));
    scratch.ranges.resize(static_cast<size_t>(batchSize));
    std::vector<int32_t>& groupStarts = scratch.groupStarts;
    groupStarts.assign(GridScratch::kLists + 1, 0);
    int windowEnd = start + 1, columnsEnd = start + 1, throughGrid = 0;
    for (int i = start; i < end; ++i) {
      const Vec3 p = sorted[i].position;
      windowEnd = std::max(windowEnd, i + 1);
      while (windowEnd < n && sortKeys[windowEnd].X <= p.x + maxDiameter) ++windowEnd;
      columnsEnd = std::max(columnsEnd, i + 1);
      while (columnsEnd < n && sortKeys[columnsEnd].X <= p.x + columnReach) ++columnsEnd;
      windowEnds[static_cast<size_t>(i - start)] = windowEnd;
      columnsEnds[static_cast<size_t>(i - start)] = columnsEnd;
      ++groupStarts[slotOf(grid.ColumnOf(p.y), grid.ColumnOf(p.z)) + 1];
      throughGrid += windowEnd - i - 1 >= gridFrom ? 1 : 0;
    }
    // Where most particles sweep their keys along x, they keep their order.
    byColumn = 2 * throughGrid >= batchSize;
    if (byColumn) {
      for (size_t g = 1; g < groupStarts.size(); ++g) groupStarts[g] += groupStarts[g - 1];
      for (int i = start; i < end; ++i) {
        const Vec3 p = sorted[i].position;
        order[static_cast<size_t>(groupStarts[slotOf(grid.ColumnOf(p.y), grid.ColumnOf(p.z))]++)] = i;
      }
    }
  }

  const auto sweepParticle = [&](int i, ParticleContactQueue::Producer& out) __attribute__((always_inline)) {
    Sweeper s;
    s.a = sortKeys[i].Index;
    s.pA = sorted[i].position;
    s.vA = velocity[s.a];
    s.rA = sorted[i].size * 0.5f * radiusScale;
    if (!(s.rA > 0)) return;  // a size-0 particle touches nothing
    s.wA = 1.0f / (kSphereVolume * s.rA * s.rA * s.rA);
    const auto meet = [&](int j) __attribute__((always_inline)) { return MeetKey(s, j, sorted, sortKeys, velocity, radiusScale, bounce, out); };

    if (!sweep) {
      for (int j = i + 1; j < n; ++j) meet(j);
      return;
    }
    if (!gridReady || windowEnds[static_cast<size_t>(i - start)] - i - 1 < gridFrom) {
      for (int j = i + 1; j < n; ++j)
        // No overlap and beyond reach along x: no later key can overlap while no
        // particle is larger than the start size's upper bound.
        if (meet(j) == Meet::Apart && sorted[j].position.x - s.pA.x > maxDiameter) break;
      return;
    }

    // Through the grid. Every later key B that can overlap A while A stays within `margin`
    // of `anchor` lies before `last` (the first key further than `reach` along x) and
    // nearer the anchor than rA + rB + the room between the reach and twice the largest
    // radius (so in the columns within rA + reach - maxRadius of it in y and z).
    Vec3 anchor = s.pA;
    int after = i, last = columnsEnds[static_cast<size_t>(i - start)];
    // A key B of radius rB is a candidate nearer the anchor than nearB + rB.
    const float near = s.rA + columnReach - maxRadius, nearB = near - maxRadius;
    const NeighbourList* home = nullptr;
    for (;;) {
      bool regather = false;
      // The keys of the columns around the anchor's, where they serve: later than `after`,
      // before `last`, all of them (each block of them tested at once). Else the
      // candidates near the anchor, from the buckets.
      const Range list = anchor.x <= listX ? neighboursOf(anchor, near, i, after, last, home) : Range{};
      if (list.from >= 0) {
        // Only the keys A's copy may overlap meet the pair rule: the others would meet it
        // to no effect.
        const NeighbourPool& pool = scratch.pool;
        for (int32_t c = list.from; c < list.to; ++c) {
          c = FirstOverlap(pool, c, list.to, s.pA, s.rA);
          if (c == list.to) break;
          const auto e = static_cast<size_t>(c);
          const int j = pool.place[e];
          if (MeetParticle<true>(s, Vec3(pool.x[e], pool.y[e], pool.z[e]), pool.r[e], sortKeys[j].Index, velocity, bounce,
                           out) != Meet::Pushed)
            continue;
          const Vec3 moved = s.pA - anchor;
          if (glm::dot(moved, moved) > margin2) {
            regather = true;
            anchor = s.pA;
            after = j;
            break;
          }
        }
      } else {
        // Find the candidates: later than `after`, before `last`, near the anchor.
        int32_t* foundEnd = found.data();
        runs.clear();
        const int y0 = grid.ColumnOf(anchor.y - near), y1 = grid.ColumnOf(anchor.y + near);
        const int z0 = grid.ColumnOf(anchor.z - near), z1 = grid.ColumnOf(anchor.z + near);
        for (int cy = y0; cy <= y1; ++cy)
          for (int cz = z0; cz <= z1; ++cz) {
            const uint32_t b = grid.BucketOf(cy, cz);
            const int32_t from = after == i ? firstPast(b, i)
                                            : static_cast<int32_t>(std::upper_bound(places + grid.Begin(b),
                                                                                    places + grid.End(b), after) -
                                                                   places);
            int32_t* const runEnd = FindNear(grid, sorted, radiusScale, from, grid.End(b), last, anchor, nearB, foundEnd);
            if (runEnd != foundEnd) runs.push_back(static_cast<int32_t>(runEnd - found.data()));
            foundEnd = runEnd;
          }
        // Meet them in sorted order; gather again once A has moved too far (the candidates
        // left are dropped).
        const int32_t count = static_cast<int32_t>(foundEnd - found.data());
        const int32_t* const candidates = MergeRuns(found.data(), merged.data(), runs);
        for (int32_t c = 0, previous = -1; c < count; ++c) {
          const int j = candidates[c];
          // Columns that share a bucket offer its keys twice: each is met once.
          if (j == std::exchange(previous, j)) continue;
          if (meet(j) != Meet::Pushed) continue;
          const Vec3 moved = s.pA - anchor;
          if (glm::dot(moved, moved) > margin2) {
            regather = true;
            anchor = s.pA;
            after = j;
            break;
          }
        }
      }
      if (!regather || after + 1 >= n) break;
      last = placePast(after, anchor.x + columnReach);
    }
  };

  ParticleContactQueue::Producer out = collisions->ProducerFor(start / kBatch);
  if (!byColumn) {
    for (int i = start; i < end; ++i) sweepParticle(i, out);
    return;
  }
  {
    ParticleContactQueue::Producer local = scratch.contacts.ProducerFor(0);
    for (const int i : order) {
      const size_t first = local.Written();
      sweepParticle(i, local);
      scratch.ranges[static_cast<size_t>(i - start)] = {first, local.Written()};
    }
  }
  const ParticleContact* const contacts = scratch.contacts.Contacts(0);
  for (const auto& [first, past] : scratch.ranges)
    for (size_t c = first; c < past; ++c) out.Enqueue(contacts[c]);
  scratch.contacts.Clear();
}

namespace {
// Asks for the line holding p to be brought here ready for writing (a plain prefetch gets it
// shared, and the store then waits for the other cores' copies to go).
[[gnu::always_inline]] inline void PrefetchForWriting(const void* p) {
#if defined(__x86_64__)
  asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p, 1);
#endif
}
}  // namespace

void ApplyCollisionsJob::Execute() const {
  Vec3* const position = particles->position;
  Vec3* const velocity = particles->velocity;
  // The contacts come written on other cores, and the particles were read last by the
  // collision batches there: the contacts are asked for a stretch ahead and B's data for
  // writing a few contacts ahead, so that many of those transfers are in flight at once.
  constexpr ptrdiff_t kStreamAhead = 48, kAhead = 16;
  const auto claimB = [=](const ParticleContact& c) {
    PrefetchForWriting(&position[c.IndexB]);
    PrefetchForWriting(&velocity[c.IndexB]);
  };
  collisions->DrainSegments([&](const ParticleContact* begin, const ParticleContact* end) {
    if (begin == end) return;
    for (const ParticleContact* c = begin; c != end && c != begin + kAhead; ++c) claimB(*c);
    // One A's contacts come in a row: its position and velocity are held while they last,
    // every delta still added in turn (a contact whose B is its A adds both to the held ones).
    int32_t held = begin->IndexA;
    Vec3 p = position[held], v = velocity[held];
    for (const ParticleContact* c = begin; c != end; ++c) {
      if (end - c > kStreamAhead) __builtin_prefetch(c + kStreamAhead);
      if (end - c > kAhead) claimB(c[kAhead]);
      if (c->IndexA != held) {
        position[held] = p;
        velocity[held] = v;
        held = c->IndexA;
        p = position[held];
        v = velocity[held];
      }
      p += c->PositionDeltaA;
      v += c->VelocityDeltaA;
      if (c->IndexB == held) [[unlikely]] {
        p += c->PositionDeltaB;
        v += c->VelocityDeltaB;
      } else {
        position[c->IndexB] += c->PositionDeltaB;
        velocity[c->IndexB] += c->VelocityDeltaB;
      }
    }
    position[held] = p;
    velocity[held] = v;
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
