#pragma once
// Builds a puppet's object tree from its skeleton description. Authoring only: the
// authoring command runs it and writes the result as a template; play loads the template.
//
//   <name>                 the puppet root
//   ├─ TargetPose          target-pose skeleton root, on the hips
//   │  └─ Hips ─ Spine ─ …  plain transforms with the segments' names (and the IK poles)
//   └─ Body
//      └─ Hips ─ Spine ─ …  the physical segments
//         └─ Goals         one goal per IK chain, at its end bone (moved by the locomotion)
//
// The target-pose skeleton comes first, so a breadth-first search from the root for a
// segment's name meets its target bone before the segment itself.
#include <map>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/puppet/authoring/SkeletonDescription.h"

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Authoring {

struct BuiltPuppet {
  engine::GameObject* root = nullptr;
  engine::Transform* targetPoseRoot = nullptr;
  engine::Transform* body = nullptr;
  engine::Transform* goals = nullptr;
  std::map<std::string, engine::Transform*> targetBones;
  std::map<std::string, engine::Transform*> segments;
};

class PuppetBuilder {
 public:
  // The whole puppet as roots of `scene` (none: the active scene), in its rest pose.
  static BuiltPuppet Build(const SkeletonDescription& description, engine::Scene* scene = nullptr);
};

}  // namespace Varnholt::Strideon::Authoring
