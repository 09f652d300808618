/*
 * Hooks the particle system's update and schedules the collision jobs behind it. OnEnable reads
 * the settings, sizes the buffers and subscribes; ScheduleChain then runs at each update until
 * OnDisable unsubscribes. The job records hold raw pointers into the buffers, so Allocate rebuilds
 * them with every resize, and no job may be running then.
 */
#include "game/puppet/SelfCollision.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::SelfCollision, "SelfCollision");

namespace Varnholt::Strideon::Resources::Scripts {

using engine::jobs::JobHandle;
using engine::jobs::JobSystem;

void SelfCollision::Allocate(int capacity) {
  buffers.Allocate(capacity);
  // The settings are read back from collisionJob, so they must be set before the first call and
  // survive a later resize.
  const SelfCollisionPass pass(buffers, ownSystem ? ownSystem.Get()->DataForJobs() : nullptr, collisionJob.bounce,
                               collisionJob.radiusScale, collisionJob.maxDiameter);
  cacheJob = pass.cache;
  sortJob = pass.sort;
  collisionJob = pass.collision;
  applyJob = pass.apply;
}

void SelfCollision::OnEnable() {
  engine::ParticleSystem* system = GetComponent<engine::ParticleSystem>();
  ownSystem = system;
  if (!system) {
    engine::Log::Error("SelfCollision on '" + GetGameObject().Name() + "' has no particle system beside it");
    return;
  }
  collisionJob.bounce = system->Bounce;
  collisionJob.radiusScale = system->RadiusScale;
  // Twice the largest starting radius: size 0.2 at scale 0.5 gives each particle radius 0.05, so
  // two of them touch within 0.1.
  collisionJob.maxDiameter = system->StartSizeMax * system->RadiusScale;
  Allocate(system->MaxParticles());
  system->OnUpdateScheduled.Add(this, &SelfCollision::ScheduleChain);
}

void SelfCollision::OnDisable() {
  if (engine::ParticleSystem* system = ownSystem.Get()) {
    // Waits first, since running jobs still use the buffers released below.
    system->CompleteJobs();
    system->OnUpdateScheduled.Remove(this, &SelfCollision::ScheduleChain);
  }
  buffers.Release();
}

void SelfCollision::ScheduleChain(engine::ParticleSystem& system, const JobHandle& update) {
  if (!ownSystem || ownSystem.Get() != &system) return;
  // A changed maximum: the system completed every job before it changed, so the old
  // buffers are free.
  if (buffers.Capacity() != system.MaxParticles()) Allocate(system.MaxParticles());
  collisionJob.bounce = system.Bounce;
  // Batches cover the whole capacity; each job clamps its range to the live count when it runs, so
  // a batch wholly past that count does nothing.
  const int capacity = system.MaxParticles();
  JobSystem& jobs = JobSystem::Shared();
  // Each job runs on a copy of its record.
  JobHandle cache = jobs.ScheduleParallel(
      capacity, CacheJob::kBatch, [job = cacheJob](int start, int count) { job.Execute(start, count); }, {update});
  JobHandle sort = jobs.Schedule([job = sortJob] { job.Execute(); }, {cache});
  JobHandle collide = jobs.ScheduleParallel(
      capacity, CollisionJob::kBatch, [job = collisionJob](int start, int count) { job.Execute(start, count); },
      {sort});
  JobHandle apply = jobs.Schedule([job = applyJob] { job.Execute(); }, {collide});
  // The last handle is enough, as it depends on the three jobs before it.
  system.AddJob(apply);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
