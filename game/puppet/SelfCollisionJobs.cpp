#include "game/puppet/SelfCollisionJobs.h"

#include <algorithm>
#include <cmath>

namespace Varnholt::Strideon::Resources::Scripts {

using engine::Vec3;

namespace {
constexpr float kSphereVolume = 4.1887903f;  // 4π/3
}

void CacheJob::Execute(int start, int count) const {
  const int end = std::min(start + count, particles->count);
  for (int i = start; i < end; ++i) sortKeys[i] = {particles->position[i].x, i};
}

void SortJob::Execute() const {
  const int n = particles->count;
  std::sort(sortKeys, sortKeys + n);
  for (int k = 0; k < n; ++k) {
    const int i = sortKeys[k].Index;
    sorted[k] = {particles->position[i], particles->size[i]};
  }
}

void CollisionJob::Execute(int start, int count) const {
  const int n = particles->count;
  const int end = std::min(start + count, n);
  if (start >= end) return;
  ParticleContactQueue::Producer out = collisions->ProducerFor(start / kBatch);
  const Vec3* velocity = particles->velocity;
  for (int i = start; i < end; ++i) {
    const int a = sortKeys[i].Index;
    Vec3 pA = sorted[i].position;
    const Vec3 vA = velocity[a];
    const float rA = sorted[i].size * 0.5f * radiusScale;
    if (!(rA > 0)) continue;  // a size-0 particle touches nothing
    const float wA = 1.0f / (kSphereVolume * rA * rA * rA);
    for (int j = i + 1; j < n; ++j) {
      const Vec3 pB = sorted[j].position;
      const float rB = sorted[j].size * 0.5f * radiusScale;
      const float dx = pB.x - pA.x;
      const Vec3 diff = pA - pB;
      const float d2 = glm::dot(diff, diff);
      const float reach = rA + rB;
      if (!(d2 < reach * reach)) {
        if (sweep && dx > maxDiameter) break;
        continue;
      }
      // Size 0, or the same point (no direction to push along): skipped.
      if (!(rB > 0) || d2 == 0) continue;
      const int b = sortKeys[j].Index;
      const float d = std::sqrt(d2);
      const Vec3 pen = diff * ((reach - d) / d);
      const float wB = 1.0f / (kSphereVolume * rB * rB * rB);
      const float shareA = wA / (wA + wB), shareB = wB / (wA + wB);
      pA += pen * shareA;
      const Vec3 normal = pen / glm::length(pen);
      const float vn = glm::dot(normal, vA - velocity[b]);
      if (vn > 0) continue;  // already parting
      const float impulse = -vn * (bounce + 1.0f) / (wA + wB);
      out.Enqueue({a, pen * shareA, normal * impulse * wA, b, -pen * shareB, -normal * impulse * wB});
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

void RunSelfCollisionPass(ParticleArrays& particles, std::vector<ParticleSortKey>& keys,
                          std::vector<SortedParticle>& sorted, ParticleContactQueue& queue, float bounce,
                          float radiusScale, float maxDiameter, bool sweep) {
  if (keys.size() < static_cast<size_t>(particles.count)) keys.resize(static_cast<size_t>(particles.count));
  if (sorted.size() < static_cast<size_t>(particles.count)) sorted.resize(static_cast<size_t>(particles.count));
  const int batches = (particles.count + CollisionJob::kBatch - 1) / CollisionJob::kBatch;
  if (queue.Producers() < batches) queue.SetProducers(batches);
  CacheJob cache{keys.data(), &particles};
  cache.Execute(0, particles.count);
  SortJob{keys.data(), &particles, sorted.data()}.Execute();
  CollisionJob collide{keys.data(), sorted.data(), &particles, &queue, bounce, radiusScale, maxDiameter, sweep};
  for (int start = 0; start < particles.count; start += CollisionJob::kBatch)
    collide.Execute(start, CollisionJob::kBatch);
  ApplyCollisionsJob{&queue, &particles}.Execute();
}

}  // namespace Varnholt::Strideon::Resources::Scripts
