/*
 * Builds and runs a Bullet world that owns bodies, colliders and joints, and keeps Bullet's
 * objects in step with them. Solid colliders on a body become part of its compound shape, while
 * triggers and bodyless colliders get a collision object of their own. Pairs are filtered in three
 * stages: a fixed broadphase rule, ShouldCollide before the narrow phase, and a per-child check
 * for partly ignored compounds. Step applies targets and drag, runs Bullet once, cuts fast bodies
 * back, then judges joints and updates contacts. Changes to shapes or filters must also rebuild or
 * clean Bullet's cached state.
 */
#include "engine/physics/SimWorld.h"

#include <algorithm>
#include <span>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/DriveSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PairFilter.h"

namespace engine::physics {
namespace {

const SimObject* Tag(const btCollisionObject* o) { return static_cast<const SimObject*>(o->getUserPointer()); }

const SimBody* OwnerOf(const SimObject* t) {
  if (t->kind == SimObject::Kind::Body) return static_cast<const SimBody*>(t);
  return static_cast<const SimCollider*>(t)->Body();
}

// The collider a wrapper stands for: a compound child or a mesh triangle leads
// to the shape or object that carries our tag.
const SimCollider* ColliderOf(const btCollisionObjectWrapper* w) {
  for (; w; w = w->m_parent) {
    // Shapes store a SimCollider pointer and objects a SimObject pointer, so each must be cast
    // back to the type it was stored as.
    if (auto* c = static_cast<const SimCollider*>(w->getCollisionShape()->getUserPointer())) return c;
    if (!w->m_parent) {
      const SimObject* t = Tag(w->getCollisionObject());
      if (t && t->kind == SimObject::Kind::Collider) return static_cast<const SimCollider*>(t);
    }
  }
  return nullptr;
}

// Friction and bounciness of a contact: the average of the two colliders'.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
  const SimCollider* a = ColliderOf(w0);
  const SimCollider* b = ColliderOf(w1);
  // Replaces Bullet's product of the two values: friction 0.6 and 0.2 gives 0.4 instead of 0.12.
  // If either side has no collider, Bullet's own values stay.
  if (a && b) {
    cp.m_combinedFriction = 0.5f * (a->Desc().friction + b->Desc().friction);
    cp.m_combinedRestitution = 0.5f * (a->Desc().bounciness + b->Desc().bounciness);
  }
  return true;
}

// Decides for compound child pairs. A shape without a collider, such as that of an overlap query,
// must count as allowed or the query would miss compounds. The world is reached through the
// collider because the callback is global and shared between worlds.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
  auto* a = static_cast<const SimCollider*>(s0->getUserPointer());
  auto* b = static_cast<const SimCollider*>(s1->getUserPointer());
  if (!a || !b || !a->World()) return true;
  return !a->World()->IsIgnored(a, b);
}

class FilteringDispatcher : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* config, const SimWorld& world)
      : btCollisionDispatcher(config), world_(world) {}
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    return btCollisionDispatcher::needsCollision(a, b) && world_.ShouldCollide(a, b);
  }

 private:
  const SimWorld& world_;
};

// Broadphase rule that never changes for an object in the world: static
// colliders do not pair with each other, nor a body with its own triggers.
struct OverlapFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const SimObject* t0 = Tag(o0);
    const SimObject* t1 = Tag(o1);
    if (!t0 || !t1) return true;
    const SimBody* b0 = OwnerOf(t0);
    const SimBody* b1 = OwnerOf(t1);
    // Two bodyless colliders give null on both sides and fail the first test; a body and its own
    // trigger give the same owner and fail the second.
    return (b0 || b1) && b0 != b1;
  }
};
OverlapFilter gOverlapFilter;

// Bullet keeps these hooks in process-wide globals; the static instance in the constructor sets
// them once, however many worlds are made.
struct CallbacksInstaller {
  CallbacksInstaller() {
    gContactAddedCallback = &CombineMaterials;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
  }
};

}  // namespace

SimWorld::SimWorld() {
  UseBulletMemoryPool();
  static CallbacksInstaller installer;
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<FilteringDispatcher>(config_.get(), *this);
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&gOverlapFilter);
  solver_ = std::make_unique<DriveSolver>();
  world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  world_->getSolverInfo().m_numIterations = baseIterations_;
  filter_ = std::make_unique<PairFilter>();
  contacts_ = std::make_unique<ContactTracker>();
}

SimWorld::~SimWorld() {
  // Bullet's world holds plain pointers to constraints, objects and bodies, so they are taken out
  // of it before their owners free them. An object without a broadphase handle is not in the world
  // and needs no removal.
  for (auto& j : joints_) j->Detach();
  for (auto& c : colliders_) {
    if (c->own_ && c->own_->getBroadphaseHandle()) world_->removeCollisionObject(c->own_.get());
  }
  for (auto& b : bodies_) {
    if (b->rb_->getBroadphaseHandle()) world_->removeRigidBody(b->rb_.get());
  }
  joints_.clear();
  colliders_.clear();
  bodies_.clear();
  world_.reset();
}

void SimWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  for (auto& b : bodies_) {
    // Set per body, which also covers bodies that are kept out of Bullet's world and so are not
    // reached by its own setter.
    b->rb_->setGravity(b->useGravity_ && !b->kinematic_ ? ToBt(g) : btVector3(0, 0, 0));
  }
}

int SimWorld::SolverIterations() const { return baseIterations_; }

void SimWorld::SetSolverIterations(int n) {
  baseIterations_ = std::max(1, n);
  world_->getSolverInfo().m_numIterations = baseIterations_;
}

// ---- bodies ---------------------------------------------------------------

SimBody* SimWorld::CreateBody(const BodyDesc& d) {
  auto body = std::make_unique<SimBody>();
  SimBody* b = body.get();
  b->world_ = this;
  b->id_ = nextId_++;
  b->user_ = d.user;
  // Zero, negative or NaN mass becomes 1, since a mass of 0 would make the body static in Bullet.
  b->mass_ = d.mass > 0.0f ? d.mass : 1.0f;
  b->kinematic_ = d.kinematic;
  b->useGravity_ = d.useGravity;
  b->drag_ = std::max(0.0f, d.drag);
  b->angularDrag_ = std::max(0.0f, d.angularDrag);
  b->maxAngularVelocity_ = std::max(0.0f, d.maxAngularVelocity);
  b->solverIterations_ = std::max(1, d.solverIterations);
  // Keeps the layer in 0 to 31, a valid bit of a query mask: 33 becomes 1 and -1 becomes 31.
  b->layer_ = d.layer & 31;
  b->continuous_ = d.continuous;
  b->empty_ = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(b->mass_, nullptr, b->empty_.get(), btVector3(1, 1, 1));
  // Bullet's damping is off because Step applies drag itself.
  info.m_linearDamping = 0;
  info.m_angularDamping = 0;
  info.m_friction = 0.6f;
  b->rb_ = std::make_unique<btRigidBody>(info);
  b->rb_->setUserPointer(static_cast<SimObject*>(b));
  b->rb_->setActivationState(DISABLE_DEACTIVATION);
  if (d.kinematic) b->rb_->setCollisionFlags(b->rb_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  b->SetFrictionAnchors(d.frictionAnchors);
  // Stops addRigidBody and the world's setGravity from giving this body the world's gravity.
  if (!d.useGravity) b->rb_->setFlags(b->rb_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b->RebuildShape();
  b->PlaceAt(d.pose);
  bodies_.push_back(std::move(body));
  AddBodyToWorld(b);
  return b;
}

// True when the layer collides with none of the 32, its own included.
bool SimWorld::LayerIsolated(int layer) const {
  for (int other = 0; other < 32; ++other)
    if (filter_->LayersCollide(layer, other)) return false;
  return true;
}

bool SimWorld::KeptOutOfWorld(const SimBody* b) const {
  // A body that only follows its moves and can touch nothing (a replay's ghost) stays out of
  // Bullet's world: its place in the broadphase tree would change the order in which the
  // others' pairs are found, and with it their contacts' order and every result after.
  return b->kinematic_ && b->joints_.empty() && LayerIsolated(b->layer_);
}

// Moves the body into or out of Bullet's world after its joints or its layer's rules have changed;
// the broadphase handle tells whether it is in. Calling it again without a change does nothing.
void SimWorld::RefreshPresence(SimBody* b) {
  const bool in = b->rb_->getBroadphaseHandle() != nullptr;
  if (in && KeptOutOfWorld(b)) RemoveBodyFromWorld(b);
  else if (!in && !KeptOutOfWorld(b)) AddBodyToWorld(b);
}

void SimWorld::RefreshPresence(SimCollider* c) {
  // A solid on a body has no object of its own; it comes and goes with the body.
  if (!c->own_) return;
  const bool in = c->own_->getBroadphaseHandle() != nullptr;
  const bool out = LayerIsolated(c->Layer());
  if (in && out) world_->removeCollisionObject(c->own_.get());
  else if (!in && !out) world_->addCollisionObject(c->own_.get(), FilterGroup(c->Layer()), -1);
}

void SimWorld::AddBodyToWorld(SimBody* b) {
  if (KeptOutOfWorld(b)) return;
  world_->addRigidBody(b->rb_.get(), FilterGroup(b->layer_), -1);
  b->rb_->setActivationState(DISABLE_DEACTIVATION);
  // Comes after addRigidBody, which may write the world's gravity into the body.
  b->rb_->setGravity(b->useGravity_ && !b->kinematic_ ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void SimWorld::RemoveBodyFromWorld(SimBody* b) {
  if (b->rb_->getBroadphaseHandle()) world_->removeRigidBody(b->rb_.get());
}

void SimWorld::DestroyBody(SimBody* body) {
  if (!body) return;
  for (SimJoint* j : std::vector<SimJoint*>(body->joints_)) {
    j->Detach();
    // The joints outlive the body as broken ones, with their pointers to it cleared; DestroyJoint
    // frees them later.
    j->broken_ = true;
    if (j->body_ == body) j->body_ = nullptr;
    if (j->connected_ == body) j->connected_ = nullptr;
  }
  for (auto& j : joints_) {
    if (j->connected_ == body) j->connected_ = nullptr;
    if (j->body_ == body) j->body_ = nullptr;
  }
  EndContactsOf(body);
  RemoveBodyFromWorld(body);
  Pose pose = body->GetPose();
  // Iterates a copy because DetachCollider erases from this list.
  for (SimCollider* c : std::vector<SimCollider*>(body->colliders_)) {
    // Read while the collider still has its body: desc_.pose is relative to the body's pivot now
    // and is taken as a world pose once body_ is null. The collider then lives on in place without
    // a body.
    Pose world = c->WorldPose();
    DetachCollider(c);
    c->body_ = nullptr;
    c->desc_.pose = world;
    AttachCollider(c);
  }
  (void)pose;
  bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(),
                             [body](const auto& p) { return p.get() == body; }));
}

// ---- colliders ------------------------------------------------------------

SimCollider* SimWorld::CreateCollider(const ColliderDesc& desc, SimBody* body) {
  auto collider = std::make_unique<SimCollider>();
  SimCollider* c = collider.get();
  c->world_ = this;
  c->id_ = nextId_++;
  c->desc_ = desc;
  c->body_ = body;
  colliders_.push_back(std::move(collider));
  AttachCollider(c);
  return c;
}

void SimWorld::AttachCollider(SimCollider* c) {
  // A solid on a body gets no object here: it joins the body's list, and RebuildShape takes it in.
  // The pose is read before the rebuild and restored after it, so the pivot stays where it was.
  if (c->body_ && !c->desc_.isTrigger) {
    c->body_->colliders_.push_back(c);
    Pose pose = c->body_->GetPose();
    c->body_->RebuildShape();
    c->body_->PlaceAt(pose);
    return;
  }
  if (c->body_) c->body_->colliders_.push_back(c);
  c->built_ = BuildShape(c->desc_.shape, false);
  c->built_.shape->setUserPointer(c);
  c->own_ = std::make_unique<btCollisionObject>();
  c->own_->setCollisionShape(c->built_.shape.get());
  c->own_->setUserPointer(static_cast<SimObject*>(c));
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // Triggers still produce contact points, but Bullet applies no response to them.
  if (c->desc_.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c->own_->setCollisionFlags(flags);
  c->own_->setFriction(c->desc_.friction);
  c->own_->setRestitution(c->desc_.bounciness);
  Pose p = c->WorldPose();
  c->own_->setWorldTransform(btTransform(ToBt(p.rotation), ToBt(p.position)));
  // A collider that can touch nothing stays out of the broadphase, as such a body does.
  if (!LayerIsolated(c->Layer())) world_->addCollisionObject(c->own_.get(), FilterGroup(c->Layer()), -1);
}

void SimWorld::DetachCollider(SimCollider* c) {
  contacts_->EndPairsOf(c);
  // The object goes before built_, whose shape it points to.
  if (c->own_) {
    if (c->own_->getBroadphaseHandle()) world_->removeCollisionObject(c->own_.get());
    c->own_.reset();
  }
  if (c->body_) {
    auto& list = c->body_->colliders_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    // For a solid, the compound must drop its child before built_ frees the shape below.
    if (!c->desc_.isTrigger) {
      Pose pose = c->body_->GetPose();
      c->body_->RebuildShape();
      c->body_->PlaceAt(pose);
    }
  }
  c->built_ = BuiltShape{};
  // A negative index marks a collider that is not a child of a compound; ShouldCollide skips those
  // on a body.
  c->childIndex_ = -1;
}

void SimWorld::UpdateCollider(SimCollider* c, const ColliderDesc& desc) {
  if (!c) return;
  const ColliderDesc old = c->desc_;
  bool sameShape = old.shape.type == desc.shape.type && old.shape.halfExtents == desc.shape.halfExtents &&
                   old.shape.radius == desc.shape.radius && old.shape.height == desc.shape.height &&
                   old.shape.axis == desc.shape.axis && old.shape.vertices == desc.shape.vertices &&
                   old.shape.indices == desc.shape.indices;
  bool sameRole = old.isTrigger == desc.isTrigger && old.layer == desc.layer;
  bool samePose = old.pose.position == desc.pose.position && old.pose.rotation == desc.pose.rotation;
  if (sameShape && sameRole && samePose) {  // material or user only
    c->desc_ = desc;
    return;
  }
  // Holds for a collider without a body, triggers included; one on a body is posed through that
  // body and takes the rebuild below.
  if (sameShape && sameRole && c->own_ && !c->body_) {
    // A moved static collider: a new pose, no rebuild.
    c->desc_ = desc;
    c->own_->setWorldTransform(btTransform(ToBt(desc.pose.rotation), ToBt(desc.pose.position)));
    if (c->own_->getBroadphaseHandle()) world_->updateSingleAabb(c->own_.get());
    return;
  }
  // Rebuild. Pairs carry on (same id) unless the collider turns trigger or solid.
  if (old.isTrigger != desc.isTrigger) contacts_->EndPairsOf(c);
  SimBody* body = c->body_;
  if (c->own_) {
    if (c->own_->getBroadphaseHandle()) world_->removeCollisionObject(c->own_.get());
    c->own_.reset();
  }
  if (body) {
    auto& list = body->colliders_;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    // The old role decides here, because a former trigger was never part of the compound.
    if (!old.isTrigger) {
      // Take the old child shape out of the compound before it is freed.
      Pose pose = body->GetPose();
      body->RebuildShape();
      body->PlaceAt(pose);
    }
  }
  c->built_ = BuiltShape{};
  c->childIndex_ = -1;
  c->desc_ = desc;
  AttachCollider(c);
}

void SimWorld::DestroyCollider(SimCollider* c) {
  if (!c) return;
  contacts_->Forget(c);
  DetachCollider(c);
  filter_->ForgetCollider(c->id_);
  colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(),
                                [c](const auto& p) { return p.get() == c; }));
}

// Only triggers have own_ here, since solids move with the compound. Step calls this before and
// after stepping, so triggers follow their bodies for both the contact search and later queries.
void SimWorld::SyncTriggers(SimBody* body) {
  for (SimCollider* c : body->colliders_) {
    if (!c->own_) continue;
    Pose p = c->WorldPose();
    c->own_->setWorldTransform(btTransform(ToBt(p.rotation), ToBt(p.position)));
    if (c->own_->getBroadphaseHandle()) world_->updateSingleAabb(c->own_.get());
  }
}

void SimWorld::EndContactsOf(const SimCollider* c) { contacts_->EndPairsOf(c); }

void SimWorld::EndContactsOf(const SimBody* body) {
  for (SimCollider* c : body->colliders_) contacts_->EndPairsOf(c);
  // Ending the tracked pairs leaves Bullet's cached contacts in place, so those are cleared too,
  // for the body and for its triggers' own objects.
  CleanPairsOf(body->rb_.get());
  for (SimCollider* c : body->colliders_) {
    if (c->own_) CleanPairsOf(c->own_.get());
  }
}

// ---- joints ---------------------------------------------------------------

SimJoint* SimWorld::CreateJoint(SimBody* body, SimBody* connected, const JointSettings& s, void* user) {
  if (!body || body == connected) return nullptr;
  auto joint = std::unique_ptr<SimJoint>(new SimJoint());
  SimJoint* j = joint.get();
  j->world_ = this;
  j->id_ = nextId_++;
  j->user_ = user;
  j->body_ = body;
  j->connected_ = connected;
  j->settings_ = s;
  j->Reconfigure();
  // The joint must be on both lists before RefreshPresence, because KeptOutOfWorld keeps out only
  // bodies without joints. Both bodies are thus in Bullet's world by the time Attach runs.
  body->joints_.push_back(j);
  if (connected) connected->joints_.push_back(j);
  RefreshPresence(body);
  if (connected) RefreshPresence(connected);
  joints_.push_back(std::move(joint));
  j->Attach();
  return j;
}

void SimWorld::DestroyJoint(SimJoint* j) {
  if (!j) return;
  j->Detach();
  for (SimBody* b : {j->body_, j->connected_}) {
    if (!b) continue;
    b->joints_.erase(std::remove(b->joints_.begin(), b->joints_.end(), j), b->joints_.end());
  }
  // Pending break events keep their other values but must not point to a freed joint.
  for (JointBreakEvent& e : breaks_) {
    if (e.joint == j) e.joint = nullptr;
  }
  joints_.erase(std::find_if(joints_.begin(), joints_.end(), [j](const auto& p) { return p.get() == j; }));
}

void SimWorld::JudgeJoints() {
  breaks_.clear();
  for (auto& owned : joints_) {
    SimJoint* j = owned.get();
    if (!j->attached_) continue;
    btJointFeedback& fb = j->constraint_->Feedback();
    btVector3 force = fb.m_appliedForceBodyA;
    // Takes out the moment that the joint force makes through its lever. With lever (1, 0, 0) and
    // force (0, 10, 0) the cross product is (0, 0, 10), so a reported torque of (0, 0, 12) leaves
    // (0, 0, 2).
    btVector3 torque = fb.m_appliedTorqueBodyA - j->constraint_->LeverA().cross(force);
    j->force_ = ToGlm(force);
    j->torque_ = ToGlm(torque);
    float f = force.length(), t = torque.length();
    // Reaching the limit is enough to break, and an infinite limit is never met by a finite load.
    // If both limits are met, the event reports the force.
    bool byForce = f >= j->settings_.breakForce;
    bool byTorque = t >= j->settings_.breakTorque;
    if (!byForce && !byTorque) continue;
    j->Detach();
    j->broken_ = true;
    breaks_.push_back(JointBreakEvent{j, j->user_, byForce ? f : t});
  }
}

// ---- filtering ------------------------------------------------------------

bool SimWorld::ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const {
  const SimObject* ta = Tag(a);
  const SimObject* tb = Tag(b);
  if (!ta || !tb) return true;
  const SimBody* oa = OwnerOf(ta);
  const SimBody* ob = OwnerOf(tb);
  // From here on at least one side has a body. Where ca or cb is null the tag is a body, so oa or
  // ob is set when its layer is read.
  if ((!oa && !ob) || oa == ob) return false;
  const SimCollider* ca = ta->kind == SimObject::Kind::Collider ? static_cast<const SimCollider*>(ta) : nullptr;
  const SimCollider* cb = tb->kind == SimObject::Kind::Collider ? static_cast<const SimCollider*>(tb) : nullptr;
  int la = ca ? ca->Layer() : oa->Layer();
  int lb = cb ? cb->Layer() : ob->Layer();
  if (!filter_->LayersCollide(la, lb)) return false;
  if (oa && ob && std::find(oa->joinedWith_.begin(), oa->joinedWith_.end(), ob->Id()) != oa->joinedWith_.end()) {
    return false;
  }
  bool trigger = (ca && ca->IsTrigger()) || (cb && cb->IsTrigger());
  // Solid contacts need at least one dynamic body, as kinematic and static objects cannot be
  // pushed. A trigger pair needs none, so a kinematic body can still enter a trigger.
  if (!trigger && !(oa && !oa->IsKinematic()) && !(ob && !ob->IsKinematic())) return false;
  // With no ignored pair at all, the loops below could only answer true.
  if (!filter_->AnyIgnored()) return true;
  // The pair is out when every collider pair behind it is ignored; partly
  // ignored compounds are sorted out per child during the narrow phase. A side
  // without solid colliders keeps the pair.
  auto solids = [](const SimBody* body, const SimCollider* const& own) {
    return own ? std::span<const SimCollider* const>(&own, 1)
               : std::span<const SimCollider* const>(body->Colliders().data(), body->Colliders().size());
  };
  bool anyA = false, anyB = false;
  for (const SimCollider* x : solids(oa, ca)) {
    if (!ca && x->ChildIndex() < 0) continue;
    anyA = true;
    for (const SimCollider* y : solids(ob, cb)) {
      if (!cb && y->ChildIndex() < 0) continue;
      anyB = true;
      // One pair that is not ignored keeps the objects paired. With children 1 and 2 against
      // collider 3, ignoring only 1 with 3 returns true at child 2, and ChildPairAllowed then
      // drops child 1.
      if (!std::binary_search(x->ignoredWith_.begin(), x->ignoredWith_.end(), y->Id())) return true;
    }
  }
  return !anyA || !anyB;
}

void SimWorld::IgnoreCollision(SimCollider* a, SimCollider* b, bool ignore) {
  if (!a || !b || a == b) return;
  bool changed = ignore ? filter_->Ignore(a->id_, b->id_) : filter_->Restore(a->id_, b->id_);
  // Ignoring a pair twice or restoring one that is not ignored ends here, before the lists are
  // touched.
  if (!changed) return;
  // Written to both colliders, so a lookup in either one's list is enough.
  for (auto [self, other] : {std::pair{a, b}, std::pair{b, a}}) {
    auto& list = self->ignoredWith_;
    // Inserting at the lower bound keeps the list sorted, as the binary searches need.
    auto at = std::lower_bound(list.begin(), list.end(), other->id_);
    if (ignore) list.insert(at, other->id_);
    else if (at != list.end() && *at == other->id_) list.erase(at);
  }
  // Drop cached contact points so stale ones leave the solver at once.
  if (a->Object() && b->Object()) CleanPairs(a->Object(), b->Object());
}

bool SimWorld::IsIgnored(const SimCollider* a, const SimCollider* b) const {
  // The collider's own sorted copy of the set: asked for every compound child pair each step.
  return a && b && std::binary_search(a->ignoredWith_.begin(), a->ignoredWith_.end(), b->Id());
}

void SimWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (filter_->LayersCollide(a, b) == !ignore) return;
  filter_->SetLayersCollide(a, b, !ignore);
  // Bullet skips a refused pair without emptying it, so its old contacts would otherwise stay with
  // the solver.
  CleanAllPairs();
  // A layer may just have lost its last partner or gained its first, which moves objects out of or
  // into the broadphase.
  for (auto& body : bodies_) RefreshPresence(body.get());
  for (auto& collider : colliders_) RefreshPresence(collider.get());
}

bool SimWorld::GetIgnoreLayerCollision(int a, int b) const { return !filter_->LayersCollide(a, b); }

void SimWorld::CleanPairs(const btCollisionObject* a, const btCollisionObject* b) {
  btBroadphaseProxy* pa = const_cast<btBroadphaseProxy*>(a->getBroadphaseHandle());
  btBroadphaseProxy* pb = const_cast<btBroadphaseProxy*>(b->getBroadphaseHandle());
  if (!pa || !pb) return;
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  // Cleaning frees the pair's algorithm and contact points but leaves the pair itself in the
  // cache, so the next step asks needsCollision again and can build it anew.
  if (btBroadphasePair* pair = cache->findPair(pa, pb)) cache->cleanOverlappingPair(*pair, dispatcher_.get());
}

void SimWorld::CleanPairsOf(const btCollisionObject* a) {
  if (auto* p = const_cast<btBroadphaseProxy*>(a->getBroadphaseHandle())) {
    broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(p, dispatcher_.get());
  }
}

void SimWorld::CleanAllPairs() {
  btOverlappingPairCache* cache = broadphase_->getOverlappingPairCache();
  btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) cache->cleanOverlappingPair(pairs[i], dispatcher_.get());
}

// ---- stepping -------------------------------------------------------------

void SimWorld::Step(float dt) {
  // Zero, negative and NaN steps do nothing, so earlier events stay readable.
  if (!(dt > 0.0f)) return;
  stepDt_ = dt;
  int iterations = baseIterations_;
  for (auto& owned : bodies_) {
    SimBody* b = owned.get();
    btRigidBody* rb = b->rb_.get();
    if (b->kinematic_) {
      if (b->hasTargetPosition_ || b->hasTargetRotation_) {
        // The solver derives the velocity from the previous pose to this one.
        rb->setWorldTransform(b->PivotToBullet(b->target_));
        b->hasTargetPosition_ = b->hasTargetRotation_ = false;
      }
    } else {
      // Drag: v *= 1 / (1 + drag * dt).
      if (b->drag_ > 0.0f) rb->setLinearVelocity(rb->getLinearVelocity() * (1.0f / (1.0f + b->drag_ * dt)));
      // The factor never turns the motion around, however large the drag: 100 at a step of 0.02
      // gives 1 / 3.
      if (b->angularDrag_ > 0.0f) {
        rb->setAngularVelocity(rb->getAngularVelocity() * (1.0f / (1.0f + b->angularDrag_ * dt)));
      }
      b->ClampAngular();
      // Taken after drag but before the solver changes it. A kinematic body's is read after the
      // step, since Bullet derives it only then.
      b->preStepVelocity_ = ToGlm(rb->getLinearVelocity());
    }
    // The local count starts from baseIterations_ each step, so it falls again once a demanding
    // body is gone. With a base of 6 and bodies at 6 and 12, contacts run 12 times.
    iterations = std::max(iterations, b->solverIterations_);
    SyncTriggers(b);
  }
  // Per-body iteration counts: each joint runs for the larger count of its two
  // bodies; contacts run for the largest count in the world.
  for (auto& j : joints_) {
    if (!j->attached_) continue;
    int n = j->body_ ? j->body_->solverIterations_ : baseIterations_;
    if (j->connected_) n = std::max(n, j->connected_->solverIterations_);
    j->constraint_->setOverrideNumSolverIterations(n);
  }
  world_->getSolverInfo().m_numIterations = iterations;

  std::vector<std::pair<SimBody*, btVector3>> swept;
  for (auto& owned : bodies_) {
    SimBody* b = owned.get();
    if (b->continuous_ && !b->kinematic_ && b->sweepRadius_ > 0.0f)
      swept.emplace_back(b, b->rb_->getWorldTransform().getOrigin());
  }

  // With zero substeps Bullet runs exactly one step of length dt and carries no leftover time into
  // the next.
  world_->stepSimulation(dt, 0, dt);

  // Must come before the SyncTriggers calls below, so that triggers follow the corrected poses.
  for (auto& [b, from] : swept) SweepBack(*b, from);

  for (auto& owned : bodies_) {
    SimBody* b = owned.get();
    if (b->kinematic_) b->preStepVelocity_ = ToGlm(b->rb_->getLinearVelocity());
    else b->ClampAngular();
    SyncTriggers(b);
  }
  JudgeJoints();
  contacts_->Update(*dispatcher_);
}

namespace {
// The first solid object in a sphere's path that the body may touch.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const SimWorld& world, const btCollisionObject* me, btVector3 from, btVector3 to)
      : ClosestConvexResultCallback(from, to), world_(world), me_(me) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers have no contact response and must not stop a body.
    if (other == me_ || !other->hasContactResponse()) return false;
    return world_.ShouldCollide(me_, other);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    if (r.m_hitCollisionObject == me_ || !r.m_hitCollisionObject->hasContactResponse()) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }
  const SimWorld& world_;
  const btCollisionObject* me_;
};
}  // namespace

// A fast body's step is cut back to where its sphere first touched something on the way.
void SimWorld::SweepBack(SimBody& b, btVector3 from) {
  btRigidBody* rb = b.rb_.get();
  btTransform end = rb->getWorldTransform();
  btVector3 motion = end.getOrigin() - from;
  float r = b.sweepRadius_;
  if (motion.length2() <= btScalar(b.sweepThreshold_) * b.sweepThreshold_) return;
  btSphereShape sphere(r);
  btTransform a(btQuaternion::getIdentity(), from), z(btQuaternion::getIdentity(), end.getOrigin());
  SweepCallback hit(*this, rb, from, end.getOrigin());
  // The body must be in the broadphase here; Step sweeps only dynamic bodies, which KeptOutOfWorld
  // never keeps out.
  hit.m_collisionFilterGroup = rb->getBroadphaseHandle()->m_collisionFilterGroup;
  hit.m_collisionFilterMask = rb->getBroadphaseHandle()->m_collisionFilterMask;
  world_->convexSweepTest(&sphere, a, z, hit, 0);
  if (!hit.hasHit() || hit.m_closestHitFraction >= 1) return;
  // Only the origin is cut back; rotation and velocity stay as the step left them. Going from 0 to
  // 3 with a first touch at fraction 0.4 places the body at 1.2.
  end.setOrigin(from + motion * hit.m_closestHitFraction);
  rb->setWorldTransform(end);
  rb->setInterpolationWorldTransform(end);
  // Refreshes the broadphase bounds, so queries made before the next step find the body at its
  // corrected place.
  world_->updateSingleAabb(rb);
}

// Returned by reference, so what the caller sees changes when the tracker's list does.
const std::vector<ContactEvent>& SimWorld::ContactEvents() const { return contacts_->Events(); }
const std::vector<ContactPoint>& SimWorld::EventPoints() const { return contacts_->Points(); }

}  // namespace engine::physics
