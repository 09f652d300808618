/*
 * Works through events while enabled: the pre-physics step turns the propeller and pushes the
 * agent, and the task and play-state events switch the particles. Each subscription made in
 * OnEnable is taken back in OnDisable. Absent references are reported through Missing, whose
 * memory in warned_ is shared by the methods, so a propeller missed at a reset is not reported
 * again by the step.
 */
#include "game/tasks/objects/Fan.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/modes/GameScreenManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Props::Fan, "Fan");

namespace Varnholt::Strideon::Resources::Props {

using Gameplay::Managers::GameScreenManager;
using Gameplay::Managers::TaskManager;

void Fan::Visit(engine::FieldVisitor& v) {
  v.Field("EffectArea", EffectArea);
  v.Field("Particles", Particles);
  v.Field("Force", Force);
  v.Field("Propeller", Propeller);
  v.Field("RotationAxis", RotationAxis);
}

void Fan::OnEnable() {
  Systems::Clock::OnPrePhysics.Add(this, &Fan::PrePhysicsStep);
  TaskManager::OnReset.Add(this, &Fan::ResetFan);
  TaskManager::OnActivate.Add(this, &Fan::ShowParticles);
  GameScreenManager::OnPlayStateChanged.Add(this, &Fan::SetParticlesVisible);
}

void Fan::OnDisable() {
  Systems::Clock::OnPrePhysics.Remove(this, &Fan::PrePhysicsStep);
  TaskManager::OnReset.Remove(this, &Fan::ResetFan);
  TaskManager::OnActivate.Remove(this, &Fan::ShowParticles);
  GameScreenManager::OnPlayStateChanged.Remove(this, &Fan::SetParticlesVisible);
}

// Each reference has its own bit: 1 Particles, 2 Propeller, 4 EffectArea. With warned_ at 1, a
// missing propeller makes it 3, and later calls with either bit return early. A new reference
// needs an unused power of two.
void Fan::Missing(const char* what, unsigned bit) {
  if (warned_ & bit) return;
  warned_ |= bit;
  engine::Log::Warning("Fan on '" + Name() + "' has no " + what + "; that part of it does nothing");
}

void Fan::SetParticlesVisible(bool visible) {
  if (engine::ParticleSystem* p = Particles.Get())
    p->GetGameObject().SetActive(visible);
  else
    Missing("Particles", 1u);
}

void Fan::ShowParticles() { SetParticlesVisible(true); }
void Fan::HideParticles() { SetParticlesVisible(false); }

void Fan::ResetFan() {
  if (engine::Transform* p = Propeller.Get())
    p->SetLocalEulerAngles(engine::Vec3(0.0f));
  else
    Missing("Propeller", 2u);
  HideParticles();
}

void Fan::PrePhysicsStep(float dt) {
  TaskManager* manager = TaskManager::Instance();
  // Leaves before the reference checks, so an idle fan does not warn from here.
  if (!manager || !manager->Active()) return;
  Gameplay::Character* agent = manager->Agent.Get();
  Physics::PuppetBodyParts* parts = agent ? agent->BodyParts.Get() : nullptr;
  engine::Collider* area = EffectArea.Get();
  if (!area) Missing("EffectArea", 4u);
  if (parts && area) {
    const engine::Bounds box = area->Bounds();
    const engine::Vec3 c = parts->CenterOfMass, lo = box.Min(), hi = box.Max();
    // The faces of the box count as inside. One point decides for the whole puppet.
    if (c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y && c.z >= lo.z && c.z <= hi.z) {
      const engine::Vec3 f = GetTransform().Forward() * Force;
      // The force goes to each body in full, so the total push grows with their number: 15 bodies
      // at Force 2 receive 30 together.
      for (const auto& ref : parts->BodyParts)
        if (Physics::BodyPart* part = ref.Get())
          if (engine::Rigidbody* body = part->Body.Get()) body->AddForce(f);
    }
  }
  // Outside the wind test, so the propeller turns with no agent near. Multiplying on the right
  // turns it about its current own axes: -720 with dt 0.02 is -14.4 degrees a step.
  if (engine::Transform* p = Propeller.Get())
    p->SetLocalRotation(p->LocalRotation() * engine::math::FromEuler(RotationAxis * dt));
  else
    Missing("Propeller", 2u);
}

}  // namespace Varnholt::Strideon::Resources::Props
