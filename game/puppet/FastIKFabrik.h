#pragma once
// FABRIK (forward and backward reaching inverse kinematics) over an end bone and a
// fixed number of its ancestors. Positions and rotations are solved relative to the
// parent of the topmost bone, so moving the whole puppet leaves the rest shape intact.
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Snippets {

class FastIKFabrik : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("FastIKFabrik")

  // Ancestors of the end bone that the chain covers: ChainLength + 1 bones.
  int ChainLength = 2;
  // The goal; created at the end bone when none is given.
  engine::Ref<engine::Transform> Target;
  // Optional point the middle bones bend toward.
  engine::Ref<engine::Transform> Pole;
  // Most backward-and-forward passes per solve.
  int Iterations = 10;
  // A solve stops early once the end bone is closer to the goal than this.
  float Delta = 0.001f;
  // How far (0..1) the joints return to the rest shape before each solve.
  float SnapBackStrength = 1.0f;
  // Whether the end bone also turns with the goal.
  bool RotateEndBone = false;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;

  // Solves the chain once toward Target and writes the bones' rotations and positions.
  // A chain that could not be built stays inert until ChainLength changes.
  void ResolveIK();

  bool ChainBuilt() const { return chainBuilt_; }
  // Index 0 is the topmost bone, the last one this component's own object.
  std::vector<engine::Transform*> ChainBones() const;
  float ChainTotalLength() const { return chainTotalLength_; }
  // Parent of the topmost bone, or none.
  engine::Transform* ChainRoot() const { return chainRoot_.Get(); }

 protected:
  void InitChain();

  engine::Vec3 ToRootPosition(const engine::Transform& t) const;
  void FromRootPosition(engine::Transform& t, engine::Vec3 p) const;
  // The bone's world rotation inverted, then the root's rotation: it is the inverse of
  // a rotation relative to the root, and FromRootRotation is written to undo it as such.
  engine::Quat ToRootRotation(const engine::Transform& t) const;
  void FromRootRotation(engine::Transform& t, engine::Quat q) const;

  std::vector<engine::Ref<engine::Transform>> chainBones_;
  std::vector<float> boneLengths_;
  float chainTotalLength_ = 0.0f;
  std::vector<engine::Vec3> solvedPositions_;
  std::vector<engine::Vec3> restDirections_;
  std::vector<engine::Quat> restBoneRotations_;
  engine::Quat restTargetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Ref<engine::Transform> chainRoot_;
  bool hasChainRoot_ = false;

 private:
  bool chainBuilt_ = false;
  // The ChainLength whose build failed; the solver does nothing while it stands.
  std::optional<int> failedChainLength_;
  // Raw bones of the current solve, filled without allocating.
  std::vector<engine::Transform*> bones_;
  // Unit direction of each bone (top to bottom) as last solved.
  std::vector<engine::Vec3> boneDirections_;
  // Root pose cached for one solve.
  engine::Quat rootRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 rootPosition_{0.0f};
};

}  // namespace Varnholt::Strideon::Snippets
