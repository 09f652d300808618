/*
 * Turns a checked SkeletonDescription into a tree of game objects. The part hierarchy is built
 * twice in the same rest pose, once as plain transforms and once as segments that then receive
 * rigid bodies, colliders, joints and body parts. The name-keyed maps in BuiltPuppet tie the two
 * copies together: the later steps of Build look bones and segments up there to attach joints,
 * goals, solvers and poles. Those lookups rely on what SkeletonDescription::Parse enforces, above
 * all that parents are listed before their children.
 */
#include "game/puppet/authoring/PuppetBuilder.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Transform.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "game/puppet/FastIKFabrik.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/puppet/authoring/PartMeshes.h"

namespace Varnholt::Strideon::Authoring {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::GameObject;
using engine::Transform;

namespace {

// Objects are built with their hooks held back: nothing wakes up while the puppet is
// assembled, so the template holds only authored values.
Transform* Child(const std::string& name, Transform* parent, engine::Scene* scene, engine::Vec3 position,
                 engine::Quat rotation) {
  auto* go = GameObject::Create(name, scene);
  go->SetConstructing(true);
  Transform* t = &go->GetTransform();
  // Parented first, so the pose set below counts relative to `parent`.
  if (parent) t->SetParent(parent, false);
  t->SetLocalPosition(position);
  t->SetLocalRotation(rotation);
  return t;
}

// One tree of transforms with the parts' names and rest poses under `top`.
std::map<std::string, Transform*> BuildTree(const SkeletonDescription& d, Transform* top, engine::Scene* scene,
                                            engine::Vec3 rootPosition, engine::Quat rootRotation) {
  std::map<std::string, Transform*> bones;
  for (const PartSpec& p : d.parts) {
    // The root part takes its pose from the arguments, not from its own entry. Build uses this to
    // put the hips offset on different levels: TargetPose carries it with Hips at identity below,
    // while Body is at identity and its Hips carries it. With hipsPosition (0, 1.505, 0) both Hips
    // end up 1.505 above the puppet root. A parent not built yet would make at() throw
    // std::out_of_range.
    bool isRoot = p.parent.empty();
    Transform* parent = isRoot ? top : bones.at(p.parent);
    bones[p.name] = Child(p.name, parent, scene, isRoot ? rootPosition : p.position, isRoot ? rootRotation : p.rotation);
  }
  return bones;
}

// Copies just the fields that belong to the shape; ReadCollider has already checked that the sizes
// are positive.
void AddCollider(GameObject& go, const ColliderSpec& c) {
  switch (c.type) {
    case ShapeKind::Box: {
      auto* box = go.AddComponent<engine::BoxCollider>();
      box->SetCenter(c.center);
      box->SetSize(c.size);
      break;
    }
    case ShapeKind::Sphere: {
      auto* sphere = go.AddComponent<engine::SphereCollider>();
      sphere->SetCenter(c.center);
      sphere->SetRadius(c.radius);
      break;
    }
    case ShapeKind::Capsule: {
      auto* capsule = go.AddComponent<engine::CapsuleCollider>();
      capsule->SetCenter(c.center);
      capsule->SetRadius(c.radius);
      capsule->SetHeight(c.height);
      capsule->SetDirection(c.axis);
      break;
    }
  }
}

// Ties a segment to its parent's body. The anchor is the segment's own origin, so a part's
// `position` in the description is also the pivot it turns about: linear motion is locked,
// rotation is limited.
void AddJoint(GameObject& go, const JointPreset& j, engine::Rigidbody* parentBody) {
  auto* joint = go.AddComponent<ConfigurableJoint>();
  joint->SetConnectedBody(parentBody);
  joint->SetAnchor(engine::Vec3(0.0f));
  joint->SetAutoConfigureConnectedAnchor(true);
  joint->SetAxis(j.axis);
  joint->SetSecondaryAxis(j.secondaryAxis);
  joint->SetXMotion(ConfigurableJointMotion::Locked);
  joint->SetYMotion(ConfigurableJointMotion::Locked);
  joint->SetZMotion(ConfigurableJointMotion::Locked);
  joint->SetAngularXMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularYMotion(ConfigurableJointMotion::Limited);
  joint->SetAngularZMotion(ConfigurableJointMotion::Limited);
  auto limit = [](float degrees) {
    engine::SoftJointLimit l;
    l.Limit = degrees;
    return l;
  };
  // X has separate bounds, so a knee can have -5 and 130, while Y and Z take one value each.
  joint->SetLowAngularXLimit(limit(j.lowX));
  joint->SetHighAngularXLimit(limit(j.highX));
  joint->SetAngularYLimit(limit(j.y));
  joint->SetAngularZLimit(limit(j.z));
  joint->SetRotationDriveMode(engine::RotationDriveMode::Slerp);
  engine::JointDrive drive;
  drive.PositionSpring = j.spring;
  drive.PositionDamper = j.damper;
  drive.MaximumForce = j.maxForce;
  joint->SetSlerpDrive(drive);
  go.AddComponent<Physics::ConfigurableJointWrapper>();
}

}  // namespace

BuiltPuppet PuppetBuilder::Build(const SkeletonDescription& d, engine::Scene* scene) {
  BuiltPuppet out;
  Transform* root = Child(d.name, nullptr, scene, engine::Vec3(0.0f), engine::math::kIdentity);
  out.root = &root->GetGameObject();

  out.targetPoseRoot = Child("TargetPose", root, scene, d.hipsPosition, d.hipsRotation);
  out.targetBones = BuildTree(d, out.targetPoseRoot, scene, engine::Vec3(0.0f), engine::math::kIdentity);

  out.body = Child("Body", root, scene, engine::Vec3(0.0f), engine::math::kIdentity);
  out.segments = BuildTree(d, out.body, scene, d.hipsPosition, d.hipsRotation);

  // The goals ride on the physical hips: left alone they hold the rest pose around them.
  out.goals = Child("Goals", out.segments.at(d.parts.front().name), scene, engine::Vec3(0.0f), engine::math::kIdentity);

  // Physical segments: body, collider, joint to the parent segment, body part.
  auto* bodyParts = out.root->AddComponent<Physics::PuppetBodyParts>();
  // Runs in list order, parents first: AddJoint needs the parent's Rigidbody, which an earlier
  // pass has added. The part list keeps this order, root segment first.
  for (const PartSpec& p : d.parts) {
    GameObject& go = out.segments.at(p.name)->GetGameObject();
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetMass(d.mass);
    AddCollider(go, p.collider);
    auto* renderer = go.AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(engine::RenderAssets::GetMesh(PartMeshKey(p.name)));
    renderer->SetSharedMaterial(engine::RenderAssets::GetMaterial(kPuppetMaterialKey));
    // Preset() can return null, but Parse accepts a part with a parent only if its joint names a
    // known preset.
    if (!p.parent.empty())
      AddJoint(go, *d.Preset(p.joint), out.segments.at(p.parent)->GetGameObject().GetComponent<engine::Rigidbody>());
    auto* part = go.AddComponent<Physics::BodyPart>();
    part->SolverIterations = d.solverIterations;
    part->DamageSensitivity = p.damageSensitivity;
    bodyParts->BodyParts.push_back(part);
  }

  // Pose control with one solver and goal per limb.
  auto* pose = out.root->AddComponent<Physics::PuppetPoseControl>();
  pose->Hips = out.segments.at(d.parts.front().name);
  pose->TargetPoseRoot = out.targetPoseRoot;
  for (const IKSpec& ik : d.ik) {
    Transform* end = out.targetBones.at(ik.bone);
    Transform* goal = Child(ik.key + "Goal", out.goals, scene, engine::Vec3(0.0f), engine::math::kIdentity);
    // Set in world space, because goal and bone hang under different parents. Both trees share the
    // rest pose, so the goal starts on its end bone.
    goal->SetPositionAndRotation(end->Position(), end->Rotation());
    auto* solver = end->GetGameObject().AddComponent<Snippets::FastIKFabrik>();
    solver->ChainLength = ik.chainLength;
    solver->Target = goal;
    if (ik.pole)
      solver->Pole = Child(ik.pole->name, out.targetBones.at(ik.pole->parent), scene, ik.pole->position,
                           engine::math::kIdentity);
    Physics::IK record;
    record.Effector = goal;
    record.Solver = solver;
    pose->IKList.Add(ik.key, record);
  }

  auto* character = out.root->AddComponent<Gameplay::Character>();
  character->PoseControl = pose;
  character->BodyParts = bodyParts;

  // The stored results of the set-up.
  bodyParts->SetupBodyParts(0);
  pose->BuildJointMappings();

  // Build does not lift the constructing state that Child set. The pointers in `out` own nothing;
  // they refer to objects of the scene.
  return out;
}

}  // namespace Varnholt::Strideon::Authoring
