/*
 * Bends a chain of bones so that its last bone reaches a goal, by moving joint positions first and
 * turning the result into rotations at the end. InitChain records the rest shape relative to the
 * chain's root; ResolveIK reads the current pose in that same space, moves the points and writes
 * the bones back. The conversions between world and root space use a cached root pose, so that
 * cache has to be refreshed before a solve converts anything. The rest data is built in Awake, and
 * again by ResolveIK when ChainLength no longer fits it.
 */
#include "game/puppet/FastIKFabrik.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::FastIKFabrik, "FastIKFabrik");

namespace Varnholt::Strideon::Snippets {

using engine::Quat;
using engine::Transform;
using engine::Vec3;

namespace {
// Zero for vectors too short to carry a direction.
Vec3 Normalised(Vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}

float SquaredDistance(Vec3 a, Vec3 b) {
  Vec3 d = a - b;
  return glm::dot(d, d);
}

// Point projected onto the plane through `origin` with unit normal `normal`.
Vec3 OntoPlane(Vec3 point, Vec3 origin, Vec3 normal) {
  // The dot product is the signed height above the plane, which holds only for a unit normal: (1,
  // 3, 0) over the origin with normal (0, 1, 0) lands on (1, 0, 0).
  return point - normal * glm::dot(point - origin, normal);
}
}  // namespace

void FastIKFabrik::Visit(engine::FieldVisitor& v) {
  v.Field("ChainLength", ChainLength);
  v.Field("Target", Target);
  v.Field("Pole", Pole);
  v.Field("Iterations", Iterations);
  v.Field("Delta", Delta);
  v.Field("SnapBackStrength", SnapBackStrength);
  v.Field("RotateEndBone", RotateEndBone);
  if (v.Reading()) {
    // The chain climbs from this bone through ChainLength ancestors.
    int ancestors = 0;
    // The topmost bone may itself lack a parent: a bone with 2 ancestors accepts a length of 2,
    // and the chain then works in world space.
    for (Transform* t = GetTransform().Parent(); t; t = t->Parent()) ++ancestors;
    if (ChainLength < 0 || ChainLength > ancestors)
      v.Refuse("ChainLength", std::to_string(ChainLength) + " is out of range (0 to " + std::to_string(ancestors) +
                                  ", the bone's ancestors)");
  }
}

void FastIKFabrik::Awake() { InitChain(); }

std::vector<Transform*> FastIKFabrik::ChainBones() const {
  std::vector<Transform*> out;
  out.reserve(chainBones_.size());
  for (auto& b : chainBones_) out.push_back(b.Get());
  return out;
}

Vec3 FastIKFabrik::ToRootPosition(const Transform& t) const {
  if (!hasChainRoot_) return t.Position();
  // Undoes FromRootPosition. The root's scale plays no part, so bone lengths measured in this
  // space are world lengths.
  return glm::inverse(rootRotation_) * (t.Position() - rootPosition_);
}

void FastIKFabrik::FromRootPosition(Transform& t, Vec3 p) const {
  t.SetPosition(hasChainRoot_ ? rootRotation_ * p + rootPosition_ : p);
}

// Without a root the world stands in for an identity root, in the same inverted form.
Quat FastIKFabrik::ToRootRotation(const Transform& t) const {
  if (!hasChainRoot_) return glm::inverse(t.Rotation());
  return glm::inverse(t.Rotation()) * rootRotation_;
}

void FastIKFabrik::FromRootRotation(Transform& t, Quat q) const {
  t.SetRotation(hasChainRoot_ ? rootRotation_ * q : q);
}

void FastIKFabrik::InitChain() {
  chainBuilt_ = false;
  const int n = ChainLength;
  if (n < 0) {
    failedChainLength_ = n;
    throw engine::Error("The chain length cannot be negative!");
  }
  // The parent of the topmost bone is the chain's root. Walked before anything is
  // sized by the length.
  Transform* current = &GetTransform();
  // Runs n + 1 times, so that current ends one above the topmost bone: with a length of 2 it
  // checks the bone, its parent and its grandparent, and stops at the next one up, which may be
  // null.
  for (int i = 0; i <= n; ++i) {
    if (!current) {
      // Nothing of the half-built state may be read by a later solve.
      boneLengths_.clear();
      chainBones_.clear();
      failedChainLength_ = n;
      throw engine::Error("The chain value is longer than the ancestor chain!");
    }
    current = current->Parent();
  }
  chainBones_.assign(n + 1, engine::Ref<Transform>());
  bones_.assign(n + 1, nullptr);
  solvedPositions_.assign(n + 1, Vec3(0.0f));
  restDirections_.assign(n + 1, Vec3(0.0f));
  restBoneRotations_.assign(n + 1, engine::math::kIdentity);
  boneLengths_.assign(n, 0.0f);
  boneDirections_.assign(n, Vec3(0.0f));
  chainRoot_ = current;
  hasChainRoot_ = current != nullptr;
  if (hasChainRoot_) {
    rootRotation_ = current->Rotation();
    rootPosition_ = current->Position();
  }

  if (!Target) {
    auto* goal = engine::GameObject::Create(GetGameObject().Name() + " Target", GetGameObject().GetScene());
    // Uses the root pose cached just above, so the goal can't be created before it.
    FromRootPosition(goal->GetTransform(), ToRootPosition(GetTransform()));
    Target = &goal->GetTransform();
  }
  restTargetRotation_ = ToRootRotation(*Target);

  chainTotalLength_ = 0.0f;
  current = &GetTransform();
  // Goes from the end bone upward, because each rest direction needs the child at i + 1 to be
  // stored already. Length i spans bone i to bone i + 1, so the end bone has none.
  for (int i = n; i >= 0; --i) {
    chainBones_[i] = current;
    restBoneRotations_[i] = ToRootRotation(*current);
    if (i == n) {
      restDirections_[i] = ToRootPosition(*Target) - ToRootPosition(*current);
    } else {
      restDirections_[i] = ToRootPosition(*chainBones_[i + 1]) - ToRootPosition(*current);
      boneLengths_[i] = glm::length(restDirections_[i]);
      chainTotalLength_ += boneLengths_[i];
    }
    current = current->Parent();
  }
  // Set last, so that an exception on the way leaves the chain marked as not built.
  chainBuilt_ = true;
  failedChainLength_.reset();
}

void FastIKFabrik::ResolveIK() {
  if (!Target) return;
  if (!chainBuilt_ || static_cast<int>(boneLengths_.size()) != ChainLength) {
    // A length that already failed is not tried again, or every solve would throw the same error.
    if (!chainBuilt_ && failedChainLength_ == ChainLength) return;
    InitChain();
  }
  const int n = ChainLength;
  for (int i = 0; i <= n; ++i) {
    bones_[i] = chainBones_[i].Get();
    if (!bones_[i]) throw engine::Error("A bone of the chain no longer exists");
  }
  if (hasChainRoot_) {
    Transform* root = chainRoot_.Get();
    if (!root) throw engine::Error("The root of the chain no longer exists");
    // The root may have moved since the last solve; both conversions depend on these values.
    rootRotation_ = root->Rotation();
    rootPosition_ = root->Position();
  }

  std::vector<Vec3>& P = solvedPositions_;
  for (int i = 0; i <= n; ++i) P[i] = ToRootPosition(*bones_[i]);
  const Vec3 goal = ToRootPosition(*Target);
  const Quat goalRotation = ToRootRotation(*Target);

  // Each bone's last known direction, for the passes to keep when two joints meet.
  for (int i = 0; i < n; ++i) {
    Vec3 d = Normalised(P[i + 1] - P[i]);
    boneDirections_[i] = d != Vec3(0.0f) ? d : Normalised(restDirections_[i]);
  }
  // The unit vector from `from` to `to`, or bone i's last direction when they are too close.
  auto direction = [&](int bone, Vec3 from, Vec3 to, float sign) {
    // The stored direction runs from top to bottom in both passes. The backward pass looks from
    // child to parent, so it passes -1 to turn its vector round before storing it.
    Vec3 d = Normalised(to - from);
    if (d == Vec3(0.0f)) return boneDirections_[bone] * sign;
    boneDirections_[bone] = d * sign;
    return d;
  };

  // Compared in squares: two bones of length 1 make 4, so a goal 2 or more away takes this branch.
  // A chain of length 0 comes here too, and its bone stays where it is.
  if (SquaredDistance(P[0], goal) >= chainTotalLength_ * chainTotalLength_) {
    // Out of reach: the chain points straight at the goal from its first joint.
    Vec3 d = Normalised(goal - P[0]);
    for (int i = 1; i <= n; ++i) P[i] = P[i - 1] + d * boneLengths_[i - 1];
  } else {
    float t = engine::math::Clamp01(SnapBackStrength);
    // From the top down, as each joint is placed from its already moved parent. Strength 1 gives
    // the exact rest shape, 0 leaves the pose as it was.
    for (int i = 0; i < n; ++i) P[i + 1] = P[i + 1] + ((P[i] + restDirections_[i]) - P[i + 1]) * t;

    for (int pass = 0; pass < Iterations; ++pass) {
      // The backward pass puts the end on the goal and stops at joint 1, so the first joint stays
      // anchored.
      for (int i = n; i >= 1; --i) {
        if (i == n)
          P[i] = goal;
        else
          P[i] = P[i + 1] + direction(i, P[i + 1], P[i], -1.0f) * boneLengths_[i];
      }
      // The forward pass restores the bone lengths from the anchored joint, which may pull the end
      // off the goal again; hence the distance test after it.
      for (int i = 1; i <= n; ++i) P[i] = P[i - 1] + direction(i - 1, P[i - 1], P[i], 1.0f) * boneLengths_[i - 1];
      if (SquaredDistance(P[n], goal) < Delta * Delta) break;
    }
  }

  if (Transform* pole = Pole.Get()) {
    const Vec3 polePoint = ToRootPosition(*pole);
    // Turning a joint about the line between its neighbours keeps both bone lengths, so the end
    // bone doesn't leave the goal.
    for (int i = 1; i < n; ++i) {
      Vec3 m = Normalised(P[i + 1] - P[i - 1]);
      if (m == Vec3(0.0f)) continue;  // the chain folded onto itself: no line to turn about
      Vec3 pp = OntoPlane(polePoint, P[i - 1], m);
      Vec3 bp = OntoPlane(P[i], P[i - 1], m);
      Vec3 u = bp - P[i - 1];
      Vec3 v = pp - P[i - 1];
      float root = std::sqrt(glm::dot(u, u) * glm::dot(v, v));
      float angle = 0.0f;
      if (root >= 1e-15f) {
        // Rounding can push the quotient just past 1, where acos has no value. The angle comes out
        // unsigned; the cross product below gives it its side.
        angle = std::acos(std::clamp(glm::dot(u, v) / root, -1.0f, 1.0f)) * engine::math::kRad2Deg;
        if (glm::dot(glm::cross(u, v), m) < 0.0f) angle = -angle;
      }
      P[i] = engine::math::AngleAxis(angle, m) * (P[i] - P[i - 1]) + P[i - 1];
    }
  }

  // From the top down: moving a bone carries its children along, so each one is placed after its
  // ancestors.
  for (int i = 0; i <= n; ++i) {
    Transform& bone = *bones_[i];
    if (i == n) {
      // The stored rotations are inverses, hence the inversions here. If the goal hasn't turned
      // since the build, the first two factors cancel and the bone gets its rest rotation.
      if (RotateEndBone)
        FromRootRotation(bone, glm::inverse(goalRotation) * restTargetRotation_ * glm::inverse(restBoneRotations_[n]));
    } else {
      Quat turn = engine::math::FromToRotation(restDirections_[i], P[i + 1] - P[i]);
      FromRootRotation(bone, turn * glm::inverse(restBoneRotations_[i]));
    }
    FromRootPosition(bone, P[i]);
  }
}

}  // namespace Varnholt::Strideon::Snippets
