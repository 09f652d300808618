#pragma once
// The four jobs of one self-collision pass over a particle system's live particles:
// cache each particle's x with its index, sort those keys, sweep the sorted keys for
// touching pairs (each pair once, from its lower sorted place), and apply the resolved
// pairs to the particles. Every particle is a sphere of radius size / 2 × radiusScale and
// of mass equal to its volume. The records hold pointers only; the component that owns
// the buffers keeps them alive until the pass is completed.
#include "engine/particles/ParticleSystem.h"
#include "game/puppet/ParticleContactQueue.h"
#include "game/puppet/ParticleSortKey.h"

namespace Varnholt::Strideon::Resources::Scripts {

using ParticleArrays = engine::ParticleSystem::JobData;

// A particle's position and size in sorted order, so that the sweep reads its neighbours
// from consecutive memory.
struct SortedParticle {
  engine::Vec3 position{0};
  float size = 0;
};

// Batches of indices.
struct CacheJob {
  static constexpr int kBatch = 2048;
  ParticleSortKey* sortKeys = nullptr;
  const ParticleArrays* particles = nullptr;
  void Execute(int start, int count) const;
};

// Sorts the keys, then copies each particle's position and size in that order.
struct SortJob {
  ParticleSortKey* sortKeys = nullptr;
  const ParticleArrays* particles = nullptr;
  SortedParticle* sorted = nullptr;
  void Execute() const;
};

// Batches of sorted places; batch k writes producer k of the queue.
struct CollisionJob {
  static constexpr int kBatch = 1024;
  const ParticleSortKey* sortKeys = nullptr;
  const SortedParticle* sorted = nullptr;
  const ParticleArrays* particles = nullptr;
  ParticleContactQueue* collisions = nullptr;
  float bounce = 0;
  float radiusScale = 1;
  float maxDiameter = 0;  // the largest sum of two radii
  // Off: every later key is examined (the brute-force reference), not only those up to
  // maxDiameter further along x.
  bool sweep = true;
  void Execute(int start, int count) const;
};

struct ApplyCollisionsJob {
  ParticleContactQueue* collisions = nullptr;
  ParticleArrays* particles = nullptr;
  void Execute() const;
};

// The whole pass on the calling thread, the sweep or the brute-force reference:
// for tests and benchmarks.
void RunSelfCollisionPass(ParticleArrays& particles, std::vector<ParticleSortKey>& keys,
                          std::vector<SortedParticle>& sorted, ParticleContactQueue& queue, float bounce, float radiusScale, float maxDiameter,
                          bool sweep);

}  // namespace Varnholt::Strideon::Resources::Scripts
