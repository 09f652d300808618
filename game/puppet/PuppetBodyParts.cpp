/*
 * Handles a list of body parts as one puppet: settings given to the set are passed on to the
 * parts' joints, rigid bodies and colliders, and while enabled it gathers their masses into one
 * centre of mass on the post-physics event. An empty list entry, or a part without a rigid body
 * where one is needed, throws.
 */
#include "game/puppet/PuppetBodyParts.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/puppet/ConfigurableJointWrapper.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::PuppetBodyParts, "PuppetBodyParts");

namespace Varnholt::Strideon::Physics {

using engine::Vec3;
using Systems::Clock;

namespace {
BodyPart& Part(const engine::Ref<BodyPart>& r) {
  BodyPart* p = r.Get();
  if (!p) throw engine::Error("The body-part list has an empty entry");
  return *p;
}
engine::Rigidbody& BodyOf(BodyPart& p) {
  engine::Rigidbody* b = p.Body.Get();
  if (!b) throw engine::Error("The body part '" + p.Name + "' has no rigid body");
  return *b;
}
}  // namespace

void PuppetBodyParts::Visit(engine::FieldVisitor& v) {
  v.Field("BodyParts", BodyParts);
  v.Field("CenterOfMass", CenterOfMass);
  v.Field("SelfCollisionEnabled", selfCollisionEnabled);
  v.Field("JointBreakForce", _jointBreakForce);
  v.Field("BodyPartsMass", _bodyPartsMass);
}

void PuppetBodyParts::OnEnable() {
  Clock::OnPostPhysics.Add(this, &PuppetBodyParts::UpdateCenterOfMass);
  // Brings the stored values to the joints and bodies. Each enable therefore overwrites any mass a
  // part was given on its own since.
  SetJointBreakForce(_jointBreakForce);
  SetBodyPartsMass(_bodyPartsMass);
}

void PuppetBodyParts::OnDisable() { Clock::OnPostPhysics.Remove(this, &PuppetBodyParts::UpdateCenterOfMass); }

// A name not cached, or whose cached reference has gone null, is searched for in the list, where
// the first match wins. Unknown names give null.
BodyPart* PuppetBodyParts::GetBodyPart(const std::string& name) {
  auto it = bodyPartsByName.find(name);
  if (it != bodyPartsByName.end() && it->second) return it->second.Get();
  for (auto& r : BodyParts) {
    BodyPart& p = Part(r);
    if (p.Name == name) {
      bodyPartsByName[name] = &p;
      return &p;
    }
  }
  return nullptr;
}

uint8_t PuppetBodyParts::GetBodyPartId(const std::string& name) {
  auto it = bodyPartIds.find(name);
  if (it != bodyPartIds.end()) return it->second;
  BodyPart* p = GetBodyPart(name);
  if (!p) throw engine::Error("No body part is named '" + name + "'");
  bodyPartIds[name] = p->Id;
  return p->Id;
}

void PuppetBodyParts::SetJointBreakForce(float f) {
  _jointBreakForce = f;
  for (auto& r : BodyParts)
    if (ConfigurableJointWrapper* w = Part(r).JointWrapper()) w->SetBreakForce(f);
}

void PuppetBodyParts::SetBodyPartsMass(float m) {
  _bodyPartsMass = m;
  for (auto& r : BodyParts) BodyOf(Part(r)).SetMass(m);
}

void PuppetBodyParts::SetSelfCollisionEnabled(bool on) {
  selfCollisionEnabled = on;
  for (auto& ri : BodyParts) {
    BodyPart& a = Part(ri);
    for (auto& rj : BodyParts) {
      BodyPart& b = Part(rj);
      if (&a == &b) continue;
      // Each pair of parts comes up in both orders. The flag is inverted because the engine call
      // takes whether to ignore the contact.
      for (auto& c : a.Colliders)
        for (auto& d : b.Colliders)
          if (c && d) engine::Physics::IgnoreCollision(c.Get(), d.Get(), !on);
    }
  }
}

// The first listed part speaks for the whole puppet, so the list's order matters.
Vec3 PuppetBodyParts::Velocity() const {
  if (BodyParts.empty()) throw engine::Error("The body-part list is empty");
  return BodyOf(Part(BodyParts.front())).Velocity();
}

void PuppetBodyParts::UpdateCenterOfMass(float) {
  Vec3 sum(0.0f);
  float total = 0.0f;
  for (auto& r : BodyParts) {
    BodyPart& p = Part(r);
    if (p.Severed) continue;
    engine::Rigidbody& body = BodyOf(p);
    sum += body.WorldCenterOfMass() * body.Mass();
    total += body.Mass();
  }
  // Masses 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3. With no unsevered mass, the last centre
  // stays.
  if (total > 0.0f) CenterOfMass = sum / total;
}

// Ids follow list order: a first id of 5 gives three parts 5, 6 and 7.
void PuppetBodyParts::SetupBodyParts(uint8_t firstId) {
  uint8_t id = firstId;
  for (auto& r : BodyParts) Part(r).Setup(id++);
  bodyPartsByName.clear();
}

}  // namespace Varnholt::Strideon::Physics
