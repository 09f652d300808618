#include "game/puppet/authoring/PuppetBuilder.h"

#include "engine/core/Log.h"
#include "engine/scene/Transform.h"

namespace Varnholt::Strideon::Authoring {

using engine::GameObject;
using engine::Transform;

namespace {

Transform* Child(const std::string& name, Transform* parent, engine::Scene* scene, engine::Vec3 position,
                 engine::Quat rotation) {
  auto* go = GameObject::Create(name, scene);
  Transform* t = &go->GetTransform();
  t->SetParent(parent, false);
  t->SetLocalPosition(position);
  t->SetLocalRotation(rotation);
  return t;
}

// One tree of transforms with the parts' names and rest poses under `top`.
std::map<std::string, Transform*> BuildTree(const SkeletonDescription& d, Transform* top, engine::Scene* scene,
                                            engine::Vec3 rootPosition, engine::Quat rootRotation) {
  std::map<std::string, Transform*> bones;
  for (const PartSpec& p : d.parts) {
    bool isRoot = p.parent.empty();
    Transform* parent = isRoot ? top : bones.at(p.parent);
    bones[p.name] = Child(p.name, parent, scene, isRoot ? rootPosition : p.position, isRoot ? rootRotation : p.rotation);
  }
  return bones;
}

}  // namespace

BuiltPuppet PuppetBuilder::Build(const SkeletonDescription& d, engine::Scene* scene) {
  BuiltPuppet out;
  out.root = GameObject::Create(d.name, scene);
  Transform* root = &out.root->GetTransform();

  out.targetPoseRoot = Child("TargetPose", root, scene, d.hipsPosition, d.hipsRotation);
  out.targetBones = BuildTree(d, out.targetPoseRoot, scene, engine::Vec3(0.0f), engine::math::kIdentity);

  out.body = Child("Body", root, scene, engine::Vec3(0.0f), engine::math::kIdentity);
  out.segments = BuildTree(d, out.body, scene, d.hipsPosition, d.hipsRotation);

  out.goals = Child("Goals", root, scene, engine::Vec3(0.0f), engine::math::kIdentity);
  for (const IKSpec& ik : d.ik) {
    Transform* end = out.targetBones.at(ik.bone);
    Transform* goal = Child(ik.key + "Goal", out.goals, scene, engine::Vec3(0.0f), engine::math::kIdentity);
    goal->SetPositionAndRotation(end->Position(), end->Rotation());
    if (ik.pole) Child(ik.pole->name, out.targetBones.at(ik.pole->parent), scene, ik.pole->position, engine::math::kIdentity);
  }
  return out;
}

}  // namespace Varnholt::Strideon::Authoring
