/*
 * Makes blood effects from templates and hands each copy to a routine that destroys it when it is
 * done. StartBlood and StartBloodOneShot take the same path: find the service, spawn a copy, place
 * it, activate it, then start the routine on the service. Bleeding fades over time and follows the
 * body part, while a splash stays where it was placed and plays out once.
 */
#include "game/puppet/BloodManager.h"

#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/time/Time.h"
#include "game/puppet/BodyPart.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::BloodManager, "BloodManager");

namespace Varnholt::Strideon::Resources::Scripts {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Ref;
using Physics::BodyPart;

namespace {

// A copy of the template with its particle system, or none (logged).
GameObject* Spawn(const std::string& name, engine::ParticleSystem*& system) {
  // Cleared first, so a failed spawn never leaves the caller with an old pointer.
  system = nullptr;
  GameObject* copy = nullptr;
  // A template that cannot be made costs only the effect: the exception ends here as a log entry
  // and the caller sees null.
  try {
    copy = engine::Templates::Instantiate(name);
  } catch (const std::exception& e) {
    engine::Log::Error("BloodManager: the template '" + name + "' cannot be made: " + e.what());
    return nullptr;
  }
  system = copy ? copy->GetComponentInChildren<ParticleSystem>() : nullptr;
  // Also covers a null copy. A copy without a particle system is of no use to the routines, so it
  // is removed at once.
  if (!system) {
    engine::Log::Error("BloodManager: the template '" + name + "' holds no particle system");
    if (copy) engine::DestroyImmediate(copy);
    return nullptr;
  }
  return copy;
}

// Live particles, or still emitting: a splash copy that has not had its first update yet
// (its burst still to come) counts as alive.
bool Alive(const Ref<ParticleSystem>& system) { return system && system->IsAlive(); }

// The parameters are references held by value because the routine outlives the call that started
// it, and any of the objects may be destroyed between two frames.
engine::Routine BleedRoutine(Ref<BodyPart> part, Ref<GameObject> copy, Ref<ParticleSystem> system, float strength) {
  BodyPart* p = part.Get();
  // Raised before the first wait, so listeners hear of it before StartBlood returns, even when the
  // strength is 0 and the loop is skipped.
  if (p) BloodManager::OnBloodStarted.Raise(*p);
  // A sensitivity of 0.6 starts at strength 6 and, at 0.5 less per second, runs for about 12
  // seconds.
  while (strength > 0) {
    // The copy is a child of the part's Origin and goes when that is destroyed; nothing is then
    // left to clean up.
    if (!copy) co_return;
    system->StartSpeed = strength;
    strength -= 0.5f * engine::Time::DeltaTime();
    co_await engine::WaitFrame{};
  }
  // The spout is spent: what is in the air still falls.
  if (system) system->Stop();
  while (copy && Alive(system)) co_await engine::WaitFrame{};
  if (GameObject* c = copy.Get()) engine::Destroy(c);
}

engine::Routine SplashRoutine(Ref<GameObject> copy, Ref<ParticleSystem> system) {
  while (copy && Alive(system)) co_await engine::WaitFrame{};
  if (GameObject* c = copy.Get()) engine::Destroy(c);
}

}  // namespace

void BloodManager::Visit(engine::FieldVisitor& v) {
  v.Field("Blood", Blood);
  v.Field("BloodOneShot", BloodOneShot);
}

// With several managers, the last one to get this call is the service.
void BloodManager::OnAwake() { instance = this; }

void BloodManager::StartBlood(BodyPart& part) {
  BloodManager* self = Instance();
  if (!self) {
    engine::Log::Error("no BloodManager in the scene: the cut part '" + part.Name + "' does not bleed");
    return;
  }
  BodyPart* parent = part.Parent.Get();
  engine::Transform* origin = part.Origin.Get();
  if (!parent || !origin) {
    engine::Log::Error("the cut part '" + part.Name + "' has no " + (parent ? "Origin" : "Parent") +
                       ": it does not bleed");
    return;
  }
  ParticleSystem* system = nullptr;
  GameObject* copy = Spawn(self->Blood, system);
  if (!copy) return;
  engine::Transform& t = copy->GetTransform();
  // Placed in world space before it is attached and activated, so it is already at the stump when
  // it starts.
  t.SetPositionAndRotation(origin->Position() + origin->Forward() * 0.2f, origin->Rotation());
  t.SetParent(origin, true);
  copy->SetActive(true);
  // The strength comes from the parent, the part that was cut from, not from the severed part.
  self->StartRoutine(BleedRoutine(&part, copy, system, parent->DamageSensitivity * 10.0f));
}

void BloodManager::StartBloodOneShot(float magnitude, engine::Vec3 point, engine::Vec3 normal) {
  BloodManager* self = Instance();
  if (!self) {
    engine::Log::Error("no BloodManager in the scene: no splash");
    return;
  }
  ParticleSystem* system = nullptr;
  GameObject* copy = Spawn(self->BloodOneShot, system);
  if (!copy) return;
  engine::Transform& t = copy->GetTransform();
  t.SetPosition(point);
  // Looks one normal away from the hit, so the copy's forward axis leaves the surface: point (1,
  // 0, 2) with normal (0, 1, 0) looks at (1, 1, 2).
  t.LookAt(point + normal);
  copy->SetActive(true);
  // Raised only once a copy exists. The magnitude goes to the listeners alone and does not change
  // the splash itself.
  OnBloodOneShot.Raise(magnitude, point, normal);
  self->StartRoutine(SplashRoutine(copy, system));
}

}  // namespace Varnholt::Strideon::Resources::Scripts
