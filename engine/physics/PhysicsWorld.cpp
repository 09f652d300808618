/*
 * Matches scene bodies, colliders and joints with objects in a SimWorld, linked both ways: the
 * component holds a sim pointer and the sim object holds the component as its user pointer. The
 * Add and Remove calls create or destroy the sim side at once, except that a joint whose bodies
 * are not registered waits in a pending list that Sync retries. Step has a fixed order: scene to
 * simulation, simulate, simulation to scene, then joint breaks and contacts. Stamps on transforms
 * tell writes by game code from those of WriteBack. Handlers may add or remove components, so
 * delivery works on copies and on references that can turn out dead.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/ScratchVectors.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Each world takes the next value, so two worlds differ in serial even if one is allocated where
// the other used to be.
uint64_t gNextSerial = 1;

// Counts ancestors: a root gives 0, its grandchild 2.
int Depth(const Transform& t) {
  int d = 0;
  for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
  return d;
}

// The collider's frame relative to the body's pivot, from local transforms only
// (exact while nothing in between moves). The body's own scale applies to offsets.
physics::Pose RelativePose(const Collider& c, const Rigidbody& body) {
  const Transform* bodyT = &body.GetTransform();
  physics::Pose pose;
  pose.position = c.Center();
  // Climbs towards the body, applying each level's scale, then rotation, then translation. For a
  // collider on the body's own object the loop does not run and the pose is the bare centre.
  // Centre (1, 0, 0) on an unrotated child with scale 2 and local position (0, 3, 0) becomes (2,
  // 3, 0).
  for (const Transform* t = &c.GetTransform(); t && t != bodyT; t = t->Parent()) {
    pose.position = t->LocalRotation() * (t->LocalScale() * pose.position) + t->LocalPosition();
    pose.rotation = t->LocalRotation() * pose.rotation;
  }
  // The sim body supplies its own position and rotation but no scale, so the scale is multiplied
  // in here: with a body scale of 2, (2, 3, 0) becomes (4, 6, 0).
  pose.position *= bodyT->LossyScale();
  return pose;
}

// Calls one hook on the components of an object. They are first copied into references, so a hook
// that adds or removes components does not disturb the loop, and one destroyed by an earlier hook
// gives null and is skipped.
template <class Call>
void Deliver(GameObject& go, const Call& call) {
  static ScratchVectors<Ref<Component>> pool;
  ScratchVectors<Ref<Component>>::Loan targets(pool);
  for (const auto& c : go.Components()) targets->emplace_back(c.get());
  for (const Ref<Component>& r : *targets) {
    if (Component* c = r.Get()) GuardedCall([&call, c] { call(*c); });
  }
}

// The objects that hear about a collider's contacts: its own, and its body's if that differs.
template <class Fn>
void ForReceivers(Collider& c, const Fn& fn) {
  GameObject& own = c.GetGameObject();
  Ref<GameObject> bodyObject;
  if (Rigidbody* b = c.AttachedRigidbody()) {
    if (&b->GetGameObject() != &own) bodyObject = Ref<GameObject>(&b->GetGameObject());
  }
  if (own.Alive() && own.ActiveInHierarchy()) fn(own);
  // Resolved only after the first call, whose handlers may have destroyed or deactivated the
  // body's object.
  if (GameObject* g = bodyObject.Get(); g && g->ActiveInHierarchy()) fn(*g);
}

}  // namespace

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<physics::SimWorld>()), serial_(gNextSerial++) {}

// Components can outlive the world, so their pointers into it are cleared; otherwise a later
// OnDisable would call into a destroyed world. The sim objects need no separate removal here,
// since sim_ is a member and is destroyed after this body has run.
PhysicsWorld::~PhysicsWorld() {
  for (Rigidbody* b : bodies_) {
    b->sim_ = nullptr;
    b->world_ = nullptr;
  }
  for (Collider* c : colliders_) {
    c->sim_ = nullptr;
    c->world_ = nullptr;
  }
  for (ConfigurableJoint* j : joints_) {
    j->sim_ = nullptr;
    j->world_ = nullptr;
  }
  for (ConfigurableJoint* j : pendingJoints_) j->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return dynamic_cast<PhysicsWorld*>(&PhysicsHost::World()); }

PhysicsWorld& PhysicsWorld::Get() {
  if (PhysicsWorld* w = Current()) return *w;
  auto world = std::make_unique<PhysicsWorld>();
  world->SetGravity(PhysicsHost::World().Gravity());
  // Taken before the move below, which leaves the unique_ptr empty.
  PhysicsWorld* raw = world.get();
  PhysicsHost::SetWorld(std::move(world));
  return *raw;
}

Vec3 PhysicsWorld::Gravity() const { return sim_->Gravity(); }
void PhysicsWorld::SetGravity(Vec3 g) { sim_->SetGravity(g); }

// ---- bodies ---------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* b) {
  // Adding a registered body again does nothing, so it is listed once.
  if (b->sim_) return;
  Transform& t = b->GetTransform();
  physics::BodyDesc d;
  d.pose.position = t.Position();
  d.pose.rotation = t.Rotation();
  d.mass = b->mass_;
  d.kinematic = b->isKinematic_;
  d.useGravity = b->useGravity_;
  d.drag = b->drag_;
  d.angularDrag = b->angularDrag_;
  d.maxAngularVelocity = b->maxAngularVelocity_;
  d.solverIterations = b->solverIterations_;
  d.continuous = b->continuous_;
  d.frictionAnchors = b->frictionAnchors_;
  d.layer = b->GetGameObject().Layer();
  d.user = b;
  // Both pointers must be set before the collider pass at the end, because FindBodyFor accepts
  // only bodies that have a sim object and belong to this world.
  b->world_ = this;
  b->sim_ = sim_->CreateBody(d);
  if (!b->automaticCenterOfMass_) b->sim_->SetCenterOfMass(b->centerOfMass_);
  // The sim body was just built from this transform; recording the stamp keeps the next Sync from
  // teleporting it.
  b->stamp_ = t.ChangeStamp();
  b->placed_ = false;
  bodies_.push_back(b);
  // Only marked here. Sync sorts once, however many bodies were added before it.
  bodiesSorted_ = false;
  // Colliders below that now belong to this body.
  for (Collider* c : std::vector<Collider*>(colliders_)) {
    // RefreshCollider may remove and re-add a collider, which reorders colliders_, hence the loop
    // over a copy. A collider with a nearer body resolves to that one and is left alone.
    if (FindBodyFor(*c) == b) RefreshCollider(c);
  }
}

// Joints on either end go back to pending, the body's colliders are noted, the sim body is
// destroyed, and the noted colliders then attach to the next registered body above them or become
// static.
void PhysicsWorld::RemoveBody(Rigidbody* b) {
  if (b->world_ != this) return;
  b->world_ = nullptr;
  if (!b->sim_) return;
  for (ConfigurableJoint* j : std::vector<ConfigurableJoint*>(joints_)) {
    physics::SimJoint* sj = j->sim_;
    if (sj && (sj->Body() == b->sim_ || sj->ConnectedBody() == b->sim_)) {
      // The joint keeps its world pointer and only changes lists, so Sync can build it again once
      // the body returns.
      sim_->DestroyJoint(sj);
      j->sim_ = nullptr;
      joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
      pendingJoints_.push_back(j);
    }
  }
  std::vector<Collider*> attached;
  for (Collider* c : colliders_) {
    // Noted while the sim body still exists, because afterwards nothing would tell which colliders
    // were on it.
    if (c->sim_ && c->sim_->Body() == b->sim_) attached.push_back(c);
  }
  sim_->DestroyBody(b->sim_);
  b->sim_ = nullptr;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  // Must follow the clearing of the body's pointers, so that FindBodyFor passes over it.
  for (Collider* c : attached) RefreshCollider(c);
}

Rigidbody* PhysicsWorld::BodyOf(const physics::SimBody* b) const {
  return b ? static_cast<Rigidbody*>(b->User()) : nullptr;
}

// Writing a parent's transform moves its children, so WriteBack needs the parent first for a
// child's own pose to stand. Depths 2, 0, 1 become 0, 1, 2; bodies of equal depth keep their
// order.
void PhysicsWorld::SortBodies() {
  std::stable_sort(bodies_.begin(), bodies_.end(), [](Rigidbody* a, Rigidbody* b) {
    return Depth(a->GetTransform()) < Depth(b->GetTransform());
  });
  bodiesSorted_ = true;
}

// ---- colliders ------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& c) const {
  // The search starts at the collider's own object, so the nearest registered body wins. A
  // disabled body has no sim object and is passed over in favour of one further up. Null means a
  // static collider.
  for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (Rigidbody* rb : t->GetGameObject().GetComponents<Rigidbody>()) {
      if (rb->sim_ && rb->world_ == this) return rb;
    }
  }
  return nullptr;
}

physics::ColliderDesc PhysicsWorld::DescFor(const Collider& c, Rigidbody* body) const {
  physics::ColliderDesc d;
  const Transform& t = c.GetTransform();
  // World scale goes into the shape itself, since the pose holds only position and rotation.
  c.FillShape(d.shape, t.LossyScale());
  if (body) {
    d.pose = RelativePose(c, *body);
  } else {
    d.pose.position = t.TransformPoint(c.Center());
    d.pose.rotation = t.Rotation();
  }
  d.isTrigger = c.isTrigger_;
  d.friction = c.friction_;
  d.bounciness = c.bounciness_;
  d.layer = c.GetGameObject().Layer();
  d.user = const_cast<Collider*>(&c);
  return d;
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (c->sim_) return;
  Rigidbody* body = FindBodyFor(*c);
  c->world_ = this;
  c->sim_ = sim_->CreateCollider(DescFor(*c, body), body ? body->sim_ : nullptr);
  c->stamp_ = c->GetTransform().ChangeStamp();
  byId_[c->sim_->Id()] = Ref<Collider>(c);
  colliders_.push_back(c);
  // Ignored pairs outlive a collider's rebuild.
  for (const auto& [x, y] : ignored_) {
    if (x != c->InstanceId() && y != c->InstanceId()) continue;
    uint64_t other = x == c->InstanceId() ? y : x;
    // A partner without a sim collider is skipped; this same loop applies the pair when the
    // partner is added.
    for (Collider* o : colliders_) {
      if (o->InstanceId() == other && o->sim_) sim_->IgnoreCollision(c->sim_, o->sim_, true);
    }
  }
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  if (c->world_ != this) return;
  c->world_ = nullptr;
  if (!c->sim_) return;
  // Read before DestroyCollider takes the sim object away. The byId_ entry stays until Step drops
  // it.
  retired_.push_back(c->sim_->Id());
  sim_->DestroyCollider(c->sim_);
  c->sim_ = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

// With the same body, the sim collider is updated in place. With another body, or a change between
// a body and none, it is rebuilt, which moves the component to the end of colliders_; a loop that
// calls this must run over a copy.
void PhysicsWorld::RefreshCollider(Collider* c) {
  if (!c->sim_) return;
  Rigidbody* body = FindBodyFor(*c);
  physics::SimBody* simBody = body ? body->sim_ : nullptr;
  if (c->sim_->Body() == simBody) {
    sim_->UpdateCollider(c->sim_, DescFor(*c, body));
    c->stamp_ = c->GetTransform().ChangeStamp();
    return;
  }
  RemoveCollider(c);
  AddCollider(c);
}

Collider* PhysicsWorld::ColliderOf(const physics::SimCollider* c) const {
  return c ? static_cast<Collider*>(c->User()) : nullptr;
}

void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
  if (!a || !b || a == b) return;
  // Sorting makes (a, b) and (b, a) one entry: ids 9 and 4 are stored as (4, 9) either way. The
  // type is spelled out because auto would keep references, which dangle if the ids are
  // temporaries.
  std::pair<uint64_t, uint64_t> key = std::minmax(a->InstanceId(), b->InstanceId());
  if (ignore) ignored_.insert(key);
  else ignored_.erase(key);
  // Without both sim objects the pair is only recorded, and AddCollider applies it later.
  if (a->sim_ && b->sim_) sim_->IgnoreCollision(a->sim_, b->sim_, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider* a, const Collider* b) const {
  if (!a || !b) return false;
  return ignored_.count(std::minmax(a->InstanceId(), b->InstanceId())) != 0;
}

// ---- joints ---------------------------------------------------------------

void PhysicsWorld::AddJoint(ConfigurableJoint* j) {
  j->world_ = this;
  // Queued before the attempt, so a joint that cannot be built yet stays queued; CreateJoint takes
  // it off on success.
  if (std::find(pendingJoints_.begin(), pendingJoints_.end(), j) == pendingJoints_.end()) pendingJoints_.push_back(j);
  CreateJoint(j);
}

void PhysicsWorld::CreateJoint(ConfigurableJoint* j) {
  Rigidbody* own = j->GetGameObject().GetComponent<Rigidbody>();
  if (!own || !own->sim_ || own->world_ != this) return;
  Rigidbody* connected = j->connectedBody_.Get();
  if (connected == own) connected = nullptr;
  // Having no connected body is allowed, but one that is set and not registered here means the
  // joint has to wait.
  if (connected && (!connected->sim_ || connected->world_ != this)) return;
  physics::JointSettings s;
  j->Settings(s);
  j->sim_ = sim_->CreateJoint(own->sim_, connected ? connected->sim_ : nullptr, s, j);
  if (!j->sim_) return;
  pendingJoints_.erase(std::remove(pendingJoints_.begin(), pendingJoints_.end(), j), pendingJoints_.end());
  joints_.push_back(j);
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
  if (j->world_ != this) return;
  j->world_ = nullptr;
  pendingJoints_.erase(std::remove(pendingJoints_.begin(), pendingJoints_.end(), j), pendingJoints_.end());
  if (!j->sim_) return;
  sim_->DestroyJoint(j->sim_);
  j->sim_ = nullptr;
  joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
}

// ---- stepping -------------------------------------------------------------

void PhysicsWorld::Sync() {
  static ScratchVectors<ConfigurableJoint*> jointPool;
  static ScratchVectors<Collider*> colliderPool;
  {
    ScratchVectors<ConfigurableJoint*>::Loan pending(jointPool);
    pending->assign(pendingJoints_.begin(), pendingJoints_.end());
    // Success erases the joint from pendingJoints_, so the loop needs the copy.
    for (ConfigurableJoint* j : *pending) CreateJoint(j);
  }
  if (!bodiesSorted_) SortBodies();
  for (Rigidbody* b : bodies_) {
    Transform& t = b->GetTransform();
    // WriteBack records the stamp after its own writes, so a difference means something else has
    // written the transform since.
    if (t.ChangeStamp() != b->stamp_) {
      // Game code moved the object: the body follows.
      b->sim_->Teleport(physics::Pose{t.Position(), t.Rotation()});
      b->stamp_ = t.ChangeStamp();
    }
    int layer = b->GetGameObject().Layer();
    if (layer != b->sim_->Layer()) b->sim_->SetLayer(layer);
  }
  ScratchVectors<Collider*>::Loan colliders(colliderPool);
  colliders->assign(colliders_.begin(), colliders_.end());
  for (Collider* c : *colliders) {
    if (!c->sim_) continue;
    const Transform& t = c->GetTransform();
    bool moved = t.ChangeStamp() != c->stamp_;
    physics::SimBody* body = c->sim_->Body();
    // When collider and body share an object, a change of position or rotation carries both along
    // and their relative pose holds, so taking the new stamp is enough. Other moved colliders, and
    // those whose layer changed, are described afresh.
    bool onBodyObject = body && &BodyOf(body)->GetGameObject() == &c->GetGameObject();
    if ((moved && !onBodyObject) || c->sim_->Desc().layer != c->GetGameObject().Layer()) RefreshCollider(c);
    else if (moved) c->stamp_ = t.ChangeStamp();
  }
}

void PhysicsWorld::WriteBack() {
  for (Rigidbody* b : bodies_) {
    if (!b->sim_) continue;
    // A kinematic body's transform is the source of its pose, so it is overwritten only if the
    // pose was set through the body.
    if (b->isKinematic_ && !b->placed_) continue;
    physics::Pose p = b->sim_->GetPose();
    b->GetTransform().SetPositionAndRotation(p.position, p.rotation);
    b->placed_ = false;
  }
  // A separate pass after the last write: a stamp taken earlier could go stale when another body's
  // write moves this transform, and Sync would take that for a move by game code.
  for (Rigidbody* b : bodies_) b->stamp_ = b->GetTransform().ChangeStamp();
}

void PhysicsWorld::Step(float dt) {
  // The negated test refuses NaN along with zero and negative values.
  if (!(dt > 0.0f)) return;  // no step, no events (the last ones were delivered)
  Sync();
  sim_->Step(dt);
  WriteBack();
  // Handlers run after WriteBack, so the transforms they read already show this step's poses.
  DeliverBreaks();
  DeliverContacts();
  // A removed collider's id stays known for one more delivery: its pairs'
  // exits are raised with the next step's events.
  for (uint32_t id : retiring_) byId_.erase(id);
  // An id retired by a handler during step 5 moves to retiring_ at the end of that step, still
  // resolves in step 6 and is then erased. One retired between steps 5 and 6 lasts to the end of
  // step 7.
  retiring_.swap(retired_);
  retired_.clear();
}

void PhysicsWorld::DeliverBreaks() {
  if (sim_->JointBreaks().empty()) return;
  std::vector<physics::JointBreakEvent> breaks = sim_->JointBreaks();
  for (const physics::JointBreakEvent& e : breaks) {
    if (!e.joint) continue;
    auto* j = static_cast<ConfigurableJoint*>(e.user);
    // Taken before the event is raised: if a handler destroys the joint, Get gives null and it is
    // not destroyed again.
    Ref<ConfigurableJoint> ref(j);
    RemoveJoint(j);
    j->broken_ = true;
    j->OnJointBreak.Raise(e.force);
    if (ConfigurableJoint* alive = ref.Get()) Destroy(alive);
  }
}

// Tells each event from both sides. A collision still reaches one side when the other collider is
// gone, while a trigger hook needs both.
void PhysicsWorld::DeliverContacts() {
  // Copies: handlers may change the world, and so its events.
  static ScratchVectors<physics::ContactEvent> eventPool;
  static ScratchVectors<physics::ContactPoint> pointPool;
  static ScratchVectors<ContactPoint> contactPool;
  ScratchVectors<physics::ContactEvent>::Loan eventLoan(eventPool);
  ScratchVectors<physics::ContactPoint>::Loan pointLoan(pointPool);
  std::vector<physics::ContactEvent>& events = *eventLoan;
  std::vector<physics::ContactPoint>& points = *pointLoan;
  events.assign(sim_->ContactEvents().begin(), sim_->ContactEvents().end());
  points.assign(sim_->EventPoints().begin(), sim_->EventPoints().end());
  auto lookup = [this](uint32_t id) {
    auto it = byId_.find(id);
    return it == byId_.end() ? Ref<Collider>() : it->second;
  };
  for (const physics::ContactEvent& e : events) {
    Ref<Collider> refs[2] = {lookup(e.idA), lookup(e.idB)};
    for (int side = 0; side < 2; ++side) {
      // Resolved per side, because handlers run for side 0 may have destroyed this collider.
      Collider* self = refs[side].Get();
      if (!self) continue;
      const Ref<Collider>& other = refs[1 - side];
      if (e.trigger) {
        Collider* o = other.Get();
        if (!o) continue;
        ForReceivers(*self, [&](GameObject& go) {
          Deliver(go, [&](Component& comp) {
            if (e.phase == physics::ContactPhase::Enter) comp.OnTriggerEnter(*o);
            else if (e.phase == physics::ContactPhase::Stay) comp.OnTriggerStay(*o);
            else comp.OnTriggerExit(*o);
          });
        });
        continue;
      }
      // Side 1 gets the vectors reversed: an impulse of (0, 5, 0) for side 0 reads (0, -5, 0)
      // there.
      float sign = side == 0 ? 1.0f : -1.0f;
      Collision col;
      ScratchVectors<ContactPoint>::Loan contacts(contactPool);
      col.contacts.swap(*contacts);  // the pool's storage, handed back below
      col.collider = other;
      if (Collider* o = other.Get()) col.rigidbody = Ref<Rigidbody>(o->AttachedRigidbody());
      col.thisCollider = refs[side];
      col.impulse = sign * e.impulse;
      col.relativeVelocity = sign * e.relativeVelocity;
      col.contacts.reserve(e.pointCount);
      for (uint32_t i = 0; i < e.pointCount; ++i) {
        // The events share one point array: firstPoint 6 with pointCount 2 reads points 6 and 7.
        const physics::ContactPoint& p = points[e.firstPoint + i];
        col.contacts.push_back(ContactPoint{p.point, sign * p.normal, p.separation, refs[side], other});
      }
      ForReceivers(*self, [&](GameObject& go) {
        Deliver(go, [&](Component& comp) {
          if (e.phase == physics::ContactPhase::Enter) comp.OnCollisionEnter(col);
          else if (e.phase == physics::ContactPhase::Stay) comp.OnCollisionStay(col);
          else comp.OnCollisionExit(col);
        });
      });
      // Without this swap the grown storage would be freed with col.
      col.contacts.swap(*contacts);
    }
  }
}

}  // namespace engine
