#pragma once
// The four jobs of one self-collision pass over a particle system's live particles:
// cache each particle's x with its index, sort those keys, sweep the sorted keys for
// touching pairs (each pair once, from its lower sorted place), and apply the resolved
// pairs to the particles. Every particle is a sphere of radius size / 2 × radiusScale and
// of mass equal to its volume. The records hold pointers only; the buffers they point
// into live in SelfCollisionBuffers, kept alive by their owner until the pass is
// completed.
//
// The sweep of one particle A meets every later key in sorted order and pushes its own
// copy of A's position out of each one it overlaps, so what A meets later depends on
// what it met before. Where many later keys lie within reach along x (a narrow column of
// fluid), the sweep finds them through a grid of columns along x instead: only the later
// keys near A in the columns around it are met, still in sorted order, and whenever the
// pushes carry A further from where those keys were gathered than the columns' margin
// allows, they are gathered again around A's new place. A key left out lies too far from
// A to overlap it, so each particle meets exactly the keys the plain sweep would that
// overlap it, in the same order, and the pass gives the plain sweep's results to the bit.
// A collision batch merges the later keys of the columns around each column its particles
// start in once, into a list they all read, testing a block of keys against A at a time
// so that only the keys A may overlap meet the pair rule; a particle pushed out of those
// columns gathers its candidates near A from the grid's buckets.
#include <vector>

#include "engine/particles/ParticleSystem.h"
#include "game/puppet/ParticleContactQueue.h"
#include "game/puppet/ParticleGrid.h"
#include "game/puppet/ParticleSortKey.h"

namespace Varnholt::Strideon::Resources::Scripts {

using ParticleArrays = engine::ParticleSystem::JobData;

// A particle's position and size in sorted order, so that the sweep reads its neighbours
// from consecutive memory.
struct SortedParticle {
  engine::Vec3 position{0};
  float size = 0;
};

// What the sort job learns of a pass for the collision batches.
struct SweepPlan {
  bool gridReady = false;  // the grid is built for this pass and may serve the sweep
  float margin = 0;        // how far A may move from where its columns were gathered
  float maxRadius = 0;     // the largest radius of the pass
};

// What one cache batch saw of its particles, for the sort: the bounds of their
// coordinates (over the finite ones), whether every coordinate was finite, and the largest
// radius (size × 0.5 × radiusScale, as the sweep reckons it; 0 for none).
struct CachedBounds {
  engine::Vec3 min{0}, max{0};
  float maxRadius = 0;
  bool finite = true;
};

// Everything one pass works in, allocated for a capacity once (never per pass).
struct SelfCollisionBuffers {
  std::vector<ParticleSortKey> sortKeyBuffer;
  std::vector<ParticleSortKey> sortScratch;  // the sort's second buffer
  std::vector<int32_t> sortRank;             // each particle's sorted place, by index
  std::vector<CachedBounds> cachedBounds;    // per cache batch
  std::vector<SortedParticle> sortedBuffer;
  // Each particle's position and size in index order, as the cache job saw them: the
  // sort's gather reads one line per particle, written by the cache batches.
  std::vector<SortedParticle> cachedParticles;
  ParticleGrid grid;
  SweepPlan plan;
  ParticleContactQueue contactQueue;

  void Allocate(int capacity);
  void Release();
  int Capacity() const { return static_cast<int>(sortKeyBuffer.size()); }
};

// Batches of indices. Besides the keys, each batch copies its particles' positions and
// sizes side by side (`copy`, in index order) for the sort's gather, and notes their
// bounds (`bounds`, one entry per kBatch indices: a range starts at a multiple of kBatch).
struct CacheJob {
  static constexpr int kBatch = 2048;
  ParticleSortKey* sortKeys = nullptr;
  const ParticleArrays* particles = nullptr;
  SortedParticle* copy = nullptr;
  CachedBounds* bounds = nullptr;
  float radiusScale = 1;
  void Execute(int start, int count) const;
};

// Sorts the keys (by x, equal x by index), copies each particle's position and size in
// that order and builds the grid of columns for the sweep when it can serve it.
struct SortJob {
  ParticleSortKey* sortKeys = nullptr;
  const ParticleArrays* particles = nullptr;
  SelfCollisionBuffers* buffers = nullptr;
  float radiusScale = 1;
  float maxDiameter = 0;
  bool useGrid = true;
  // The grid's column width as a multiple of maxDiameter: what exceeds 1 is the margin A
  // may move before its neighbours are gathered again.
  float columnScale = 2.0f;
  void Execute() const;
};

// Batches of sorted places; batch k writes producer k of the queue.
struct CollisionJob {
  static constexpr int kBatch = 1024;
  const ParticleSortKey* sortKeys = nullptr;
  const SelfCollisionBuffers* buffers = nullptr;
  const ParticleArrays* particles = nullptr;
  ParticleContactQueue* collisions = nullptr;
  float bounce = 0;
  float radiusScale = 1;
  float maxDiameter = 0;  // the largest sum of two radii
  // Off: every later key is examined (the brute-force reference), not only those up to
  // maxDiameter further along x.
  bool sweep = true;
  // A particle uses the grid (where the sort job built one) when at least this many
  // later keys lie within maxDiameter along x; fewer are cheaper to sweep.
  int gridFrom = kGridFrom;
  static constexpr int kGridFrom = 64;
  void Execute(int start, int count) const;
};

struct ApplyCollisionsJob {
  ParticleContactQueue* collisions = nullptr;
  ParticleArrays* particles = nullptr;
  void Execute() const;
};

// The four records over `buffers` and `particles`.
struct SelfCollisionPass {
  CacheJob cache;
  SortJob sort;
  CollisionJob collision;
  ApplyCollisionsJob apply;
  SelfCollisionPass() = default;
  SelfCollisionPass(SelfCollisionBuffers& buffers, ParticleArrays* particles, float bounce, float radiusScale,
                    float maxDiameter);
};

// How the calling-thread pass below finds the pairs.
enum class PairSearch {
  Sweep,       // the sweep, through the grid where it pays
  Grid,        // the sweep through the grid for every particle it can serve
  PlainSweep,  // the sweep over every key within reach along x, no grid
  BruteForce,  // every later key
};

// The whole pass on the calling thread: for tests and benchmarks.
void RunSelfCollisionPass(ParticleArrays& particles, SelfCollisionBuffers& buffers, float bounce, float radiusScale,
                          float maxDiameter, PairSearch search = PairSearch::Sweep, float columnScale = 2.0f);

}  // namespace Varnholt::Strideon::Resources::Scripts
