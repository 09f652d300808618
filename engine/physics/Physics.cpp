/*
 * Forwards static calls to the physics world and its simulation. Spatial queries sync the world
 * first, search the simulation with the shared trigger setting, then map the simulation's
 * colliders back to engine components, leaving out those that have none. Filter and gravity calls
 * involve no such sync or mapping.
 */
#include "engine/physics/Physics.h"

#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// One setting for the whole process, read afresh by each query.
bool gQueriesHitTriggers = true;

// Queries get their world through here, so Sync has run before the simulation is searched.
PhysicsWorld& Synced() {
  PhysicsWorld& w = PhysicsWorld::Get();
  w.Sync();
  return w;
}

// Returns false, with out untouched, when the simulation's collider has no component.
bool Fill(PhysicsWorld& w, const physics::RaycastHit& in, RaycastHit& out) {
  Collider* c = w.ColliderOf(in.collider);
  if (!c) return false;
  out.point = in.point;
  out.normal = in.normal;
  out.distance = in.distance;
  out.collider = c;
  out.rigidbody = c->AttachedRigidbody();
  out.transform = &c->GetTransform();
  return true;
}

// Keeps the order of found; the result may be shorter, since colliders without a component are
// skipped.
std::vector<Collider*> Colliders(PhysicsWorld& w, const std::vector<physics::SimCollider*>& found) {
  std::vector<Collider*> out;
  out.reserve(found.size());
  for (physics::SimCollider* s : found) {
    if (Collider* c = w.ColliderOf(s)) out.push_back(c);
  }
  return out;
}

}  // namespace

bool Physics::QueriesHitTriggers() { return gQueriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool on) { gQueriesHitTriggers = on; }

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld& w = Synced();
  physics::RaycastHit h;
  // The cast keeps the mask's bits: AllLayers, -1, becomes 0xffffffff, and the default mask
  // 0xfffffffb, with only bit 2 clear. On a miss the caller's hit is left as it was.
  if (!w.Sim().Raycast(origin, direction, maxDistance, &h, static_cast<uint32_t>(layerMask), gQueriesHitTriggers)) {
    return false;
  }
  // A hit that can't be mapped to a component is reported as a miss.
  return Fill(w, h, hit);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
  PhysicsWorld& w = Synced();
  std::vector<RaycastHit> out;
  for (const physics::RaycastHit& h :
       w.Sim().RaycastAll(origin, direction, maxDistance, static_cast<uint32_t>(layerMask), gQueriesHitTriggers)) {
    RaycastHit r;
    // Skipping a hit leaves the others in the order the simulation gave them.
    if (Fill(w, h, r)) out.push_back(r);
  }
  return out;
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask) {
  PhysicsWorld& w = Synced();
  physics::RaycastHit h;
  if (!w.Sim().SphereCast(origin, radius, direction, maxDistance, &h, static_cast<uint32_t>(layerMask),
                          gQueriesHitTriggers)) {
    return false;
  }
  return Fill(w, h, hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, int layerMask) {
  PhysicsWorld& w = Synced();
  return Colliders(w, w.Sim().OverlapSphere(centre, radius, static_cast<uint32_t>(layerMask), gQueriesHitTriggers));
}

std::vector<Collider*> Physics::OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation, int layerMask) {
  PhysicsWorld& w = Synced();
  return Colliders(w, w.Sim().OverlapBox(centre, halfExtents, rotation, static_cast<uint32_t>(layerMask),
                                          gQueriesHitTriggers));
}

// Collider pairs go through PhysicsWorld, which takes components; layer pairs are plain numbers
// and go straight to the simulation.
void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) { PhysicsWorld::Get().IgnoreCollision(a, b, ignore); }
bool Physics::GetIgnoreCollision(Collider* a, Collider* b) { return PhysicsWorld::Get().GetIgnoreCollision(a, b); }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().Sim().IgnoreLayerCollision(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return PhysicsWorld::Get().Sim().GetIgnoreLayerCollision(a, b); }

Vec3 Physics::Gravity() { return PhysicsHost::World().Gravity(); }
void Physics::SetGravity(Vec3 g) { PhysicsHost::World().SetGravity(g); }

}  // namespace engine
