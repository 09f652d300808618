/*
 * Keeps a segment's place in the puppet tree and turns engine callbacks into the part's own
 * events. Setup fills the stored fields; at run time Awake and OnEnable only use them and listen
 * to the joint. Cut drops the joint's break force to 0 and severs the subtree at once; when the
 * engine then reports the break, HandleJointBreak raises OnCut. A joint torn by load enters at
 * HandleJointBreak directly. Either way OnSever comes before OnCut.
 */
#include "game/puppet/BodyPart.h"

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/HierarchyExtensions.h"
#include "game/puppet/Character.h"
#include "game/puppet/ConfigurableJointWrapper.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::BodyPart, "BodyPart");

namespace Varnholt::Strideon::Physics {

using engine::Transform;
using engine::Vec3;

void BodyPart::Visual::Visit(engine::FieldVisitor& v) {
  v.Field("Renderer", Renderer);
  v.Field("StartingColors", StartingColors);
}

// The cached joint wrapper and the subscribed joint are not listed, because both are looked up
// again at run time.
void BodyPart::Visit(engine::FieldVisitor& v) {
  v.Field("Name", Name);
  v.Field("Id", Id);
  v.Field("Body", Body);
  v.Field("Colliders", Colliders);
  v.Field("Target", Target);
  v.Field("DamageSensitivity", DamageSensitivity);
  v.Field("Owner", Owner);
  v.Field("Parent", Parent);
  v.Field("Children", Children);
  v.Field("IsCut", IsCut);
  v.Field("Severed", Severed);
  v.Field("Origin", Origin);
  v.Field("SolverIterations", SolverIterations);
  v.Field("Renderers", Renderers);
  v.Field("Pain", Pain);
}

void BodyPart::Awake() {
  engine::Rigidbody* body = Body.Get();
  if (!body) throw engine::Error("The body part '" + GetGameObject().Name() + "' has no rigid body");
  body->SetSolverIterations(SolverIterations);
}

void BodyPart::OnEnable() {
  if (auto* joint = GetComponent<engine::ConfigurableJoint>()) {
    // The address of OnCut serves only as a tag: together with `this` it forms a key that
    // OnDisable can rebuild, since a lambda cannot be compared for removal.
    joint->OnJointBreak.Add(engine::HandlerKey::Tagged(this, &OnCut),
                            [this](float force) { HandleJointBreak(force); });
    // Remembered so that OnDisable unsubscribes from this very joint rather than from whatever a
    // new lookup would find.
    subscribedJoint_ = joint;
  }
}

void BodyPart::OnDisable() {
  if (auto* joint = subscribedJoint_.Get()) joint->OnJointBreak.Remove(engine::HandlerKey::Tagged(this, &OnCut));
  subscribedJoint_.Reset();
}

void BodyPart::OnCollisionEnter(const engine::Collision& c) {
  if (!OnCollisionEntered.Empty()) OnCollisionEntered.Raise(c, *this);
}
void BodyPart::OnCollisionStay(const engine::Collision& c) {
  if (!OnCollisionStayed.Empty()) OnCollisionStayed.Raise(c, *this);
}
void BodyPart::OnCollisionExit(const engine::Collision& c) {
  if (!OnCollisionExited.Empty()) OnCollisionExited.Raise(c, *this);
}

namespace {
// Turns an unset body into an error that names the part, so the position accessors and Setup need
// no null checks.
engine::Rigidbody& BodyOf(const BodyPart& part) {
  engine::Rigidbody* b = part.Body.Get();
  if (!b) throw engine::Error("The body part '" + part.Name + "' has no rigid body");
  return *b;
}
}  // namespace

Vec3 BodyPart::BodyPosition() const { return BodyOf(*this).Position(); }
void BodyPart::SetBodyPosition(Vec3 p) { BodyOf(*this).SetPosition(p); }
Vec3 BodyPart::TransformPosition() const { return GetTransform().Position(); }
void BodyPart::SetTransformPosition(Vec3 p) { GetTransform().SetPosition(p); }

ConfigurableJointWrapper* BodyPart::JointWrapper() {
  // Looked up on first use and kept; a part without a wrapper repeats the lookup on each call.
  if (!_joint) _joint = GetComponent<ConfigurableJointWrapper>();
  return _joint.Get();
}

void BodyPart::Setup(uint8_t id) {
  engine::GameObject& go = GetGameObject();
  auto* body = go.GetComponent<engine::Rigidbody>();
  if (!body) throw engine::Error("Setup of '" + go.Name() + "': the part has no rigid body");
  auto* renderer = go.GetComponent<engine::MeshRenderer>();
  if (!renderer) throw engine::Error("Setup of '" + go.Name() + "': the part has no renderer");
  Body = body;
  Name = go.Name();
  Id = id;
  // Needs Name, set just above, as the search key for the pose bone.
  Target = Utils::HierarchyExtensions::FindDeepChild(GetTransform().Root(), Name);
  Colliders.clear();
  for (engine::Collider* c : body->GetGameObject().GetComponents<engine::Collider>()) Colliders.push_back(c);
  Owner = go.GetComponentInParent<Gameplay::Character>();
  if (Transform* up = GetTransform().Parent())
    if (auto* p = up->GetGameObject().GetComponent<BodyPart>()) Parent = p;
  Children.clear();
  for (Transform* child : GetTransform().Children())
    if (auto* part = child->GetGameObject().GetComponent<BodyPart>()) Children.push_back(part);
  Visual visual;
  visual.Renderer = renderer;
  // An empty material slot is stored as all ones, so index k here still matches material slot k.
  for (auto& m : renderer->SharedMaterials()) visual.StartingColors.push_back(m ? m->GetMainColor() : engine::Vec4(1));
  Renderers = {visual};

  BodyPart* parent = Parent.Get();
  // An Origin that is already set is kept, so running Setup again adds no second marker.
  if (parent && !Origin) {
    auto* marker = engine::GameObject::Create(Name + "_Origin", go.GetScene());
    Transform& t = marker->GetTransform();
    // The marker stands at the parent's centre of mass only to take its direction, then moves to
    // this body. With the parent's centre at (0,1,0) and the body at (1,1,0) it ends at (1,1,0),
    // facing +x.
    t.SetPosition(BodyOf(*parent).WorldCenterOfMass());
    t.LookAt(body->Position());
    t.SetPosition(body->Position());
    t.SetParent(&parent->GetTransform(), true);
    Origin = &t;
  }
}

void BodyPart::Sever() {
  if (Severed) return;
  // Set before the recursion and the event, so a handler that calls Sever again returns at once. A
  // child severed earlier is skipped with its subtree: with the forearm already off, severing the
  // upper arm does not report the forearm twice.
  Severed = true;
  for (auto& child : Children)
    if (BodyPart* c = child.Get()) c->Sever();
  OnSever.Raise(*this);
}

void BodyPart::Cut() {
  ConfigurableJointWrapper* w = JointWrapper();
  // The root segment and a part whose joint already broke stop here with no flag changed.
  if (!w || !w->Joint()) return;
  w->SetBreakForce(0.0f);
  IsCut = true;
  Sever();
}

void BodyPart::HandleJointBreak(float force) {
  IsCut = true;
  // Does nothing after Cut, which has severed the subtree already; for a joint broken by load this
  // is where the parts come off.
  Sever();
  OnCut.Raise(force, *this);
}

}  // namespace Varnholt::Strideon::Physics
