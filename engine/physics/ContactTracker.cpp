/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for pairs of colliders. Update
 * collects the touching points, sorts them by pair key and walks them alongside touching_, the
 * pairs of the previous update, which is kept in the same order. Between updates, EndPairsOf and
 * Forget end pairs early and queue their exits in pending_, which the next Update puts at the
 * front of its events.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {
namespace {

// A collider without a body counts as standing still.
glm::vec3 StepVelocity(const SimCollider* c) {
  const SimBody* body = c ? c->Body() : nullptr;
  return body ? body->VelocityBeforeStep() : glm::vec3(0.0f);
}

// Ids and user pointers are copied so that the event can still tell who took part after Forget
// clears a and b. Both colliders must exist here.
ContactEvent MakeEvent(ContactPhase phase, SimCollider* a, SimCollider* b, bool trigger) {
  ContactEvent e;
  e.phase = phase;
  e.trigger = trigger;
  e.a = a;
  e.b = b;
  e.idA = a->Id();
  e.idB = b->Id();
  e.userA = a->User();
  e.userB = b->User();
  return e;
}

}  // namespace

SimCollider* ContactTracker::Resolve(const btCollisionObject* object, int index) {
  auto* tag = static_cast<SimObject*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind == SimObject::Kind::Collider) return static_cast<SimCollider*>(tag);
  auto* body = static_cast<SimBody*>(tag);
  const auto& children = body->Colliders();
  // Solid children in compound order are those with a child index.
  for (SimCollider* c : children) {
    if (c->ChildIndex() == index) return c;
  }
  // An index that matches no child is put down to the first solid child.
  for (SimCollider* c : children) {
    if (c->ChildIndex() == 0) return c;
  }
  return nullptr;
}

void ContactTracker::Update(btDispatcher& dispatcher) {
  recs_.clear();
  int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    for (int j = 0; j < manifold->getNumContacts(); ++j) {
      const btManifoldPoint& pt = manifold->getContactPoint(j);
      SimCollider* c0 = Resolve(o0, pt.m_index0);
      SimCollider* c1 = Resolve(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1) continue;
      bool trigger = c0->IsTrigger() || c1->IsTrigger();
      // Triggers need real overlap, while solid colliders also touch across a gap of up to
      // kContactOffset or when the solver pushed them apart.
      bool touching = trigger ? pt.getDistance() <= 0.0f
                              : (pt.getAppliedImpulse() > 0.0f || pt.getDistance() <= kContactOffset);
      if (!touching) continue;
      glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from object 1 toward object 0
      Rec rec;
      rec.key = PairFilter::Key(c0->Id(), c1->Id());
      // The lower id becomes a, whichever way Bullet lists the pair. With ids 7 and 3, collider 3
      // becomes a and the normal is flipped, so it still points from b toward a and the impulse
      // below is the one on a.
      if (c0->Id() < c1->Id()) {
        rec.a = c0;
        rec.b = c1;
      } else {
        rec.a = c1;
        rec.b = c0;
        normal = -normal;
      }
      rec.point.point = 0.5f * (ToGlm(pt.m_positionWorldOnA) + ToGlm(pt.m_positionWorldOnB));
      rec.point.normal = normal;
      rec.point.separation = pt.getDistance();
      rec.impulse = normal * pt.getAppliedImpulse();
      rec.order = static_cast<uint32_t>(recs_.size());
      recs_.push_back(rec);
    }
  }
  // By pair, points of a pair in manifold order (a stable sort without its buffer).
  std::sort(recs_.begin(), recs_.end(),
            [](const Rec& x, const Rec& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });

  events_.clear();
  points_.clear();
  // Queued exits come first. As events_ was just cleared, the swap also leaves pending_ empty.
  events_.swap(pending_);
  for (ContactEvent& e : events_) e.firstPoint = 0;

  next_.clear();
  size_t old = 0;
  auto exitOld = [&](const Pair& p) {
    // Uses the trigger flag from when the pair last touched, even if a collider has changed since.
    events_.push_back(MakeEvent(ContactPhase::Exit, p.a, p.b, p.trigger));
  };
  // Both lists ascend by key. With old pairs 2 and 5 and new records for 5 and 9, pair 2 exits, 5
  // stays and 9 enters.
  for (size_t i = 0; i < recs_.size();) {
    size_t end = i;
    while (end < recs_.size() && recs_[end].key == recs_[i].key) ++end;
    const Rec& first = recs_[i];
    while (old < touching_.size() && touching_[old].key < first.key) exitOld(touching_[old++]);
    bool known = old < touching_.size() && touching_[old].key == first.key;
    if (known) ++old;
    bool trigger = first.a->IsTrigger() || first.b->IsTrigger();
    ContactEvent e = MakeEvent(known ? ContactPhase::Stay : ContactPhase::Enter, first.a, first.b, trigger);
    e.firstPoint = static_cast<uint32_t>(points_.size());
    for (size_t k = i; k < end; ++k) {
      points_.push_back(recs_[k].point);
      e.impulse += recs_[k].impulse;
    }
    e.pointCount = static_cast<uint32_t>(end - i);
    e.relativeVelocity = StepVelocity(first.b) - StepVelocity(first.a);
    events_.push_back(e);
    next_.push_back(Pair{first.key, first.a, first.b, trigger});
    i = end;
  }
  while (old < touching_.size()) exitOld(touching_[old++]);
  // next_ was filled in key order, which the next merge depends on.
  touching_.swap(next_);
}

void ContactTracker::EndPairsOf(const SimCollider* c) {
  auto ends = [c](const Pair& p) { return p.a == c || p.b == c; };
  for (const Pair& p : touching_) {
    if (ends(p)) pending_.push_back(MakeEvent(ContactPhase::Exit, p.a, p.b, p.trigger));
  }
  // Removing the pair prevents a second exit; if it still touches at the next Update, it enters
  // anew. The remaining pairs keep their order.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(), ends), touching_.end());
}

void ContactTracker::Forget(const SimCollider* c) {
  // Has to run first: it reads the collider's id and user pointer, and the exits it queues need
  // their pointers cleared below.
  EndPairsOf(c);
  for (auto* list : {&pending_, &events_}) {
    for (ContactEvent& e : *list) {
      if (e.a == c) e.a = nullptr;
      if (e.b == c) e.b = nullptr;
    }
  }
}

}  // namespace engine::physics
