/*
 * Stores only local poses and works out world values on demand by walking the parent chain, so a
 * moved parent needs no update of its children's poses. World setters convert their input into the
 * parent's space and store the local result. Pose writes end in Touch, which stamps the whole
 * subtree so that others can notice the change. SetParent also ties the hierarchy to the scene: it
 * maintains the child and root lists, passes the scene down and runs activation or deactivation.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Starts above the 0 that a new transform carries, so a transform that was never stamped differs
// from every stamp given out.
uint64_t gStamp = 1;
}

uint64_t Transform::CurrentStamp() { return gStamp; }

// The subtree shares one new value: with the counter at 7, this transform and all its descendants
// get 8. The cost grows with the size of the subtree.
void Transform::Touch() { Stamp(++gStamp); }

// Every descendant's world pose moves with this one.
void Transform::Stamp(uint64_t s) {
  changeStamp_ = s;
  for (Transform* c : children_) c->Stamp(s);
}

void Transform::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  localRotation_ = math::Normalize(q);
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

// Applies scale, rotation, then offset of each ancestor, nearest first. A local (1,0,0) under an
// unrotated parent at (5,0,0) with scale 2 gives (7,0,0).
Vec3 Transform::Position() const {
  Vec3 p = localPosition_;
  for (const Transform* t = parent_; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}

Quat Transform::Rotation() const {
  Quat q = localRotation_;
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

// Multiplies the scales per axis and ignores rotations, so it is only approximate when a rotated
// child sits under a non-uniform scale.
Vec3 Transform::LossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
  return s;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void Transform::SetRotation(Quat q) {
  q = math::Normalize(q);
  // World rotation is parent times local, so the local one is the parent's inverse times the world
  // one.
  localRotation_ = parent_ ? math::Normalize(glm::inverse(parent_->Rotation()) * q) : q;
  Touch();
}

// Sets both parts with a single Touch, which saves a second walk over the subtree.
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  q = math::Normalize(q);
  if (parent_) {
    localPosition_ = parent_->InverseTransformPoint(p);
    localRotation_ = math::Normalize(glm::inverse(parent_->Rotation()) * q);
  } else {
    localPosition_ = p;
    localRotation_ = q;
  }
  Touch();
}

// An axis with zero scale gives 0 instead of infinity or NaN: (6,4,2) divided by (2,0,1) is
// (3,0,2).
static Vec3 SafeDiv(Vec3 v, Vec3 s) {
  return Vec3(s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f);
}

Vec3 Transform::TransformPoint(Vec3 p) const {
  p = localPosition_ + localRotation_ * (localScale_ * p);
  for (const Transform* t = parent_; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * (t->localScale_ * p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
  // Undo the chain from the root down.
  if (parent_) p = parent_->InverseTransformPoint(p);
  return SafeDiv(glm::inverse(localRotation_) * (p - localPosition_), localScale_);
}

Vec3 Transform::TransformVector(Vec3 v) const {
  v = localRotation_ * (localScale_ * v);
  for (const Transform* t = parent_; t; t = t->parent_) v = t->localRotation_ * (t->localScale_ * v);
  return v;
}

Vec3 Transform::InverseTransformVector(Vec3 v) const {
  if (parent_) v = parent_->InverseTransformVector(v);
  return SafeDiv(glm::inverse(localRotation_) * v, localScale_);
}

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 m = math::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* t = parent_; t; t = t->parent_) m = math::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
  return m;
}

void Transform::LookAt(Vec3 target, Vec3 up) {
  Vec3 d = target - Position();
  // A target at this very position gives no direction, so the rotation is kept.
  if (glm::length(d) < 1e-9f) return;
  SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(Vec3 e, bool world) {
  Quat q = math::FromEuler(e);
  // The side of the product decides the axes: on the left the turn is about world axes, on the
  // right about the transform's own.
  if (world) {
    SetRotation(q * Rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Transform::RotateAround(Vec3 point, Vec3 axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  Vec3 p = Position();
  // Turns the offset from the pivot and the orientation alike. At (2,0,0), 180 degrees about y
  // around the origin leads to (-2,0,0).
  SetPositionAndRotation(point + q * (p - point), q * Rotation());
}

void Transform::Translate(Vec3 d, bool world) {
  // A local move is turned by the world rotation but not scaled.
  SetPosition(Position() + (world ? d : TransformDirection(d)));
}

void Transform::DetachFromParent() {
  GameObject& go = GetGameObject();
  // Searched from the end: a new object leaves the roots for its parent at once, and a
  // family torn down has already left its parent's list.
  auto drop = [](auto& list, auto* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    // A reverse iterator's base is one element further on, hence the step: for the last of three
    // items this erases index 2.
    if (it != list.rend()) list.erase(std::next(it).base());
  };
  if (parent_) {
    drop(parent_->children_, this);
    parent_ = nullptr;
  } else if (Scene* s = go.GetScene()) {
    drop(s->roots_, &go);
  }
}

// A transform counts as a child of itself, which lets SetParent reject itself as parent with the
// same test.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) throw std::invalid_argument("cannot parent a transform under its own descendant");
  GameObject& go = GetGameObject();
  // Activity, world pose and scene are read before detaching, because they depend on the old
  // parent chain.
  bool wasActive = go.ActiveInHierarchy();
  Vec3 wp = Position();
  Quat wr = Rotation();
  Vec3 ws = LossyScale();
  Scene* scene = parent ? parent->GetGameObject().GetScene() : go.GetScene();
  DetachFromParent();
  parent_ = parent;
  if (parent) {
    parent->children_.push_back(this);
  } else if (scene) {
    scene->roots_.push_back(&go);
  }
  go.SetSceneRecursive(scene);
  if (worldPositionStays) {
    if (parent) {
      localPosition_ = parent->InverseTransformPoint(wp);
      localRotation_ = math::Normalize(glm::inverse(parent->Rotation()) * wr);
      // World scale 2 under a parent of scale 4 becomes local 0.5.
      localScale_ = SafeDiv(ws, parent->LossyScale());
    } else {
      localPosition_ = wp;
      localRotation_ = wr;
      localScale_ = ws;
    }
  }
  Touch();
  OnTransformParentChanged(worldPositionStays);
  bool nowActive = go.ActiveInHierarchy();
  // Off now, whatever it read as before: moved by a disable hook while its parent goes off,
  // it reads as off yet has its own hooks still to run (the parent's pass has passed it).
  if (!nowActive) {
    go.RunDeactivation();
  } else if (!wasActive && nowActive) {
    go.RunActivation();
  }
}

int Transform::SiblingIndex() const {
  const std::vector<Transform*>* list = parent_ ? &parent_->children_ : nullptr;
  if (list) return static_cast<int>(std::find(list->begin(), list->end(), this) - list->begin());
  if (Scene* s = GetGameObject().GetScene()) {
    auto& r = s->Roots();
    return static_cast<int>(std::find(r.begin(), r.end(), &GetGameObject()) - r.begin());
  }
  return 0;
}

// The item is removed before clamping, so the index counts the other siblings: with four in all, 9
// becomes 3, the last place, and -1 becomes 0.
void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
  } else if (Scene* s = GetGameObject().GetScene()) {
    auto& r = s->roots_;
    r.erase(std::remove(r.begin(), r.end(), &GetGameObject()), r.end());
    index = std::clamp(index, 0, static_cast<int>(r.size()));
    r.insert(r.begin() + index, &GetGameObject());
  }
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this transform. Among
// children of the same name the first is followed, without going back to try another.
Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->GetGameObject().Name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

}  // namespace engine
