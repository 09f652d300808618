#pragma once
// Collisions among the particles of the particle system on the same object (the fluid):
// after each update of that system a chain of four jobs (cache, sort, sweep, apply; see
// SelfCollisionJobs.h) pushes touching particles apart in proportion to their inverse
// masses and exchanges an impulse with the system's bounce factor between those that
// move toward each other. The main thread only schedules; the particle system completes
// the chain with its own update job.
//
// The bounce factor is read every frame; the radius scale and the start size's upper
// bound (the sweep's reach) when the component is enabled. A raised maximum count of the
// system is met with new buffers before the next chain. Disabling waits for a running
// chain before the buffers go.
#include "engine/core/Object.h"
#include "engine/jobs/JobSystem.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/puppet/SelfCollisionJobs.h"

namespace Varnholt::Strideon::Resources::Scripts {

class SelfCollision : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SelfCollision")

  void OnEnable() override;
  void OnDisable() override;

  // The particle system's hook: schedules this frame's chain after its update.
  void ScheduleChain(engine::ParticleSystem& system, const engine::jobs::JobHandle& update);

  // The reach of the sweep as read at enabling.
  float MaxDiameter() const { return collisionJob.maxDiameter; }

 private:
  void Allocate(int capacity);

  engine::Ref<engine::ParticleSystem> ownSystem;
  SelfCollisionBuffers buffers;  // the key buffer, the contact queue and the sweep's own
  CacheJob cacheJob;
  SortJob sortJob;
  CollisionJob collisionJob;
  ApplyCollisionsJob applyJob;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
