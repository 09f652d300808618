/*
 * Drives the physical joints from a target skeleton. While enabled, the component listens to the
 * clock's pre-physics event, which runs UpdatePose unless AutoUpdatePose is off. UpdatePose moves
 * the target root, runs the solvers and then pushes the bone rotations to the joints through
 * JointMappings, a serialized list that BuildJointMappings fills from the hierarchy.
 */
#include "game/puppet/PuppetPoseControl.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/core/HierarchyExtensions.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::PuppetPoseControl, "PuppetPoseControl");

namespace Varnholt::Strideon::Physics {

using engine::Quat;
using engine::Transform;
using Systems::Clock;

Quat PuppetPoseControl::JointMapping::TargetRotation() const {
  Transform* t = Target.Get();
  if (!t) throw engine::Error("The joint mapping '" + Name + "' has no target");
  return t->LocalRotation();
}

void PuppetPoseControl::JointMapping::SetTargetRotation(Quat q) {
  Transform* t = Target.Get();
  if (!t) throw engine::Error("The joint mapping '" + Name + "' has no target");
  // Both references are resolved before either write, so a throw leaves bone and joint as they
  // were.
  ConfigurableJointWrapper* w = JointWrapper.Get();
  if (!w) throw engine::Error("The joint mapping '" + Name + "' has no joint wrapper");
  t->SetLocalRotation(q);
  w->SetRotation(q);
}

void PuppetPoseControl::JointMapping::Visit(engine::FieldVisitor& v) {
  v.Field("Name", Name);
  v.Field("Target", Target);
  v.Field("JointWrapper", JointWrapper);
}

void PuppetPoseControl::Visit(engine::FieldVisitor& v) {
  v.Field("Hips", Hips);
  v.Field("TargetPoseRoot", TargetPoseRoot);
  v.Field("IKList", IKList);
  v.Field("JointMappings", JointMappings);
  v.Field("AutoUpdatePose", AutoUpdatePose);
}

void PuppetPoseControl::OnEnable() { Clock::OnPrePhysics.Add(this, &PuppetPoseControl::PrePhysicsStep); }

void PuppetPoseControl::OnDisable() { Clock::OnPrePhysics.Remove(this, &PuppetPoseControl::PrePhysicsStep); }

void PuppetPoseControl::PrePhysicsStep(float) {
  if (AutoUpdatePose) UpdatePose();
}

void PuppetPoseControl::UpdatePose() {
  Transform* hips = Hips.Get();
  Transform* root = TargetPoseRoot.Get();
  if (!hips || !root) throw engine::Error("The pose control needs its hips and its target-pose root");
  // Comes before the solvers, so that they bend the limbs from where the hips are now.
  root->SetPositionAndRotation(hips->Position(), hips->Rotation());
  for (auto& [name, ik] : IKList) {
    Snippets::FastIKFabrik* solver = ik.Solver.Get();
    if (!solver) throw engine::Error("The IK record '" + name + "' has no solver");
    solver->ResolveIK();
  }
  // Not a no-op: writing each bone's freshly solved rotation back to it also passes that rotation
  // to the joint wrapper.
  for (JointMapping& m : JointMappings) m.SetTargetRotation(m.TargetRotation());
}

void PuppetPoseControl::BuildJointMappings() {
  // Starting empty keeps a second build from doubling the mappings.
  JointMappings.clear();
  Transform* hips = Hips.Get();
  if (!hips) throw engine::Error("The pose control needs its hips to build joint mappings");
  for (ConfigurableJointWrapper* w : hips->GetGameObject().GetComponentsInChildren<ConfigurableJointWrapper>(true))
    JointMappings.push_back(CreateJointMapping(*w));
}

PuppetPoseControl::JointMapping PuppetPoseControl::CreateJointMapping(ConfigurableJointWrapper& wrapper) const {
  JointMapping m;
  m.Name = wrapper.GetGameObject().Name();
  m.JointWrapper = &wrapper;
  // Pairing is by object name alone, so a segment and its target bone must be named alike; a
  // mapping left without a target throws only when the pose is updated.
  m.Target = Utils::HierarchyExtensions::FindDeepChild(TargetPoseRoot.Get(), m.Name);
  return m;
}

}  // namespace Varnholt::Strideon::Physics
