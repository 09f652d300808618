// Ray, sphere-sweep and overlap queries of the simulation world.

#include <algorithm>
#include <set>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {
namespace {

// Finds the collider behind a hit object: a tag of kind Collider is the answer itself, while a
// body's tag needs ContactTracker::Resolve with the child index. With no shape info the index
// falls back to 0. An untagged object gives null, which the callbacks treat as no hit.
const SimCollider* QueryCollider(const btCollisionObject* object, const btCollisionWorld::LocalShapeInfo* info) {
  auto* tag = static_cast<const SimObject*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == SimObject::Kind::Collider) return static_cast<const SimCollider*>(tag);
  // A compound body reports the child's index as the triangle index.
  return ContactTracker::Resolve(object, info ? info->m_triangleIndex : 0);
}

// Coarse test per broadphase proxy, before its shape is tested. The mask has one bit per layer:
// mask 5 is binary 101 and lets layers 0 and 2 through. For a body the body's own layer counts,
// and triggers need no check there, since a body's triggers have collision objects of their own.
bool Accepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  auto* tag = static_cast<const SimObject*>(object->getUserPointer());
  if (!tag) return false;
  if (tag->kind == SimObject::Kind::Body) {
    auto* body = static_cast<const SimBody*>(tag);
    return (mask >> body->Layer()) & 1u;
  }
  auto* c = static_cast<const SimCollider*>(tag);
  if (c->IsTrigger() && !triggers) return false;
  return (mask >> c->Layer()) & 1u;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& from, const btVector3& to, uint32_t m, bool t)
      : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const SimCollider* c = QueryCollider(r.m_collisionObject, r.m_localShapeInfo);
    // Returning the current closest fraction leaves the search range as it was, so a skipped
    // collider does not hide what lies behind it.
    if (!c || (c->IsTrigger() && !triggers)) return m_closestHitFraction;
    // Bullet reports only hits no farther than the closest so far, so the last collider stored
    // here is the nearest and matches the point and normal kept by the base class.
    hit = c;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
  }
  uint32_t mask;
  bool triggers;
  const SimCollider* hit = nullptr;
};

// Collects the accepted hits along the whole ray. It never lowers m_closestHitFraction, so Bullet
// does not cut the ray short at the first hit.
struct AllRays : btCollisionWorld::RayResultCallback {
  AllRays(const btVector3& f, const btVector3& t, uint32_t m, bool tr) : from(f), to(t), mask(m), triggers(tr) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
    const SimCollider* c = QueryCollider(r.m_collisionObject, r.m_localShapeInfo);
    if (!c || (c->IsTrigger() && !triggers)) return 1.0f;
    // A normal given in the object's frame is turned by the object's rotation, so the stored
    // normals are in world space.
    btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back({c, r.m_hitFraction, n});
    m_collisionObject = r.m_collisionObject;
    return 1.0f;  // keep going
  }
  struct Hit {
    const SimCollider* c;
    btScalar fraction;
    btVector3 normal;
  };
  btVector3 from, to;
  uint32_t mask;
  bool triggers;
  std::vector<Hit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const btVector3& from, const btVector3& to, uint32_t m, bool t)
      : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const SimCollider* c = QueryCollider(r.m_hitCollisionObject, r.m_localShapeInfo);
    if (!c || (c->IsTrigger() && !triggers)) return m_closestHitFraction;
    hit = c;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  uint32_t mask;
  bool triggers;
  const SimCollider* hit = nullptr;
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  Overlaps(const btCollisionObject* q, uint32_t m, bool t) : query(q), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accepts(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // A positive distance is a gap between the shapes; touching at exactly 0 counts as overlap.
    if (cp.getDistance() > 0.0f) return 0;
    // Bullet may pass the two sides in either order, so the query object is recognised by its
    // address.
    const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
    const btCollisionObjectWrapper* w = other;
    const SimCollider* c = nullptr;
    // Climbs from the reported shape to its parents until one carries a collider: a mesh triangle
    // has no tag itself, but the mesh shape above it can.
    for (; w && !c; w = w->m_parent) c = static_cast<const SimCollider*>(w->getCollisionShape()->getUserPointer());
    if (!c) {
      auto* tag = static_cast<const SimObject*>(other->getCollisionObject()->getUserPointer());
      if (tag && tag->kind == SimObject::Kind::Collider) c = static_cast<const SimCollider*>(tag);
    }
    if (c && !(c->IsTrigger() && !triggers)) found.insert(const_cast<SimCollider*>(c));
    return 0;
  }
  const btCollisionObject* query;
  uint32_t mask;
  bool triggers;
  std::set<SimCollider*> found;
};

// The set is ordered by address, which can differ from run to run; sorting by id gives callers a
// repeatable order.
std::vector<SimCollider*> Sorted(const std::set<SimCollider*>& found) {
  std::vector<SimCollider*> out(found.begin(), found.end());
  std::sort(out.begin(), out.end(), [](SimCollider* a, SimCollider* b) { return a->Id() < b->Id(); });
  return out;
}

}  // namespace

bool SimWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                       RaycastHit* hit, uint32_t layerMask, bool hitTriggers) const {
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected together with zero and negative values.
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return false;
  glm::vec3 dir = direction / len;
  // Caps the distance so that an infinite one still gives a finite end point.
  float reach = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  ClosestRay cb(from, to, layerMask, hitTriggers);
  world_->rayTest(from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  if (hit) {
    hit->collider = const_cast<SimCollider*>(cb.hit);
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // The fraction is of the capped ray, so it is scaled by reach: with maxDistance 50 a fraction
    // of 0.2 is 10 units, and with an infinite maxDistance a fraction of 0.00001 is also 10.
    hit->distance = cb.m_closestHitFraction * reach;
  }
  return true;
}

std::vector<RaycastHit> SimWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance, uint32_t layerMask, bool hitTriggers) const {
  std::vector<RaycastHit> out;
  float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f)) return out;
  glm::vec3 dir = direction / len;
  float reach = std::min(maxDistance, 1e6f);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  AllRays cb(from, to, layerMask, hitTriggers);
  world_->rayTest(from, to, cb);
  // One hit per collider, the nearest, ordered by distance.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const AllRays::Hit& a, const AllRays::Hit& b) {
    // Equal fractions are ordered by id, so the result does not depend on the order in which
    // Bullet found them.
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.c->Id() < b.c->Id();
  });
  std::set<const SimCollider*> seen;
  for (const AllRays::Hit& h : cb.hits) {
    // The hits are sorted, so the first one seen per collider is its nearest. With reach 10, hits
    // of collider 7 at 0.2 and 0.6 and of collider 3 at 0.4 give 7 at distance 2, then 3 at
    // distance 4.
    if (!seen.insert(h.c).second) continue;
    RaycastHit r;
    r.collider = const_cast<SimCollider*>(h.c);
    r.distance = h.fraction * reach;
    r.point = origin + dir * r.distance;
    r.normal = glm::normalize(ToGlm(h.normal));
    out.push_back(r);
  }
  return out;
}

bool SimWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                          float maxDistance, RaycastHit* hit, uint32_t layerMask, bool hitTriggers) const {
  float len = glm::length(direction);
  if (!(len > 0.0f) || !(maxDistance > 0.0f) || !(radius > 0.0f)) return false;
  glm::vec3 dir = direction / len;
  float reach = std::min(maxDistance, 1e6f);
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * reach));
  ClosestSweep cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers);
  world_->convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit() || !cb.hit) return false;
  if (hit) {
    hit->collider = const_cast<SimCollider*>(cb.hit);
    hit->point = ToGlm(cb.m_hitPointWorld);
    hit->normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    // How far the sphere's centre travels, not the distance to the contact point: a sphere of
    // radius 0.5 sent straight at a wall 10 units away reports 9.5, while point lies on the wall.
    hit->distance = cb.m_closestHitFraction * reach;
  }
  return true;
}

std::vector<SimCollider*> SimWorld::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                                  bool hitTriggers) const {
  if (!(radius > 0.0f)) return {};
  btSphereShape sphere(radius);
  // A temporary object that is never added to the world; contactTest only compares it with what is
  // there.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
  Overlaps cb(&query, layerMask, hitTriggers);
  world_->contactTest(&query, cb);
  return Sorted(cb.found);
}

std::vector<SimCollider*> SimWorld::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                               const glm::quat& rotation, uint32_t layerMask,
                                               bool hitTriggers) const {
  // Zero or negative half extents are raised to a very thin box instead of being refused, unlike
  // the radius in OverlapSphere.
  btBoxShape box(ToBt(glm::max(halfExtents, glm::vec3(1e-4f))));
  box.setMargin(0.0f);
  btCollisionObject query;
  query.setCollisionShape(&box);
  query.setWorldTransform(btTransform(ToBt(rotation), ToBt(centre)));
  Overlaps cb(&query, layerMask, hitTriggers);
  world_->contactTest(&query, cb);
  return Sorted(cb.found);
}

}  // namespace engine::physics
