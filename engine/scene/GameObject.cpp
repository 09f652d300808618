#include "engine/scene/GameObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  std::unique_ptr<GameObject> obj(new GameObject(name));
  GameObject* raw = obj.get();
  raw->scene_ = scene ? scene : SceneManager::ActiveScene();
  raw->scene_->roots_.push_back(raw);
  SceneManager::Register(std::move(obj));
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) throw std::out_of_range("layer must be 0..31, got " + std::to_string(layer));
  layer_ = layer;
}

bool GameObject::ActiveInHierarchy() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (!t->GetGameObject().activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !transform_->Parent() || transform_->Parent()->GetGameObject().ActiveInHierarchy();
  if (!active) {
    // Cleared first: the disable hooks already read the object as off. Under a parent that
    // is off the pass finds nothing live (it has no hooks to run), except in one case: an
    // object switched off by a disable hook while its parent goes off, which the parent's
    // pass then skips. It goes off here.
    activeSelf_ = false;
    RunDeactivation();
  } else {
    activeSelf_ = true;
    if (parentActive) RunActivation();
  }
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  SceneRuntime::HooksChanged();
  if (!constructing_ && ActiveInHierarchy()) ActivateComponent(raw);
  return raw;
}

void GameObject::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    SceneRuntime::CallHook(c, [c] { c->Awake(); });
  }
  if (c->destroyed_ || !c->enabled_ || c->live_) return;
  if (!ActiveInHierarchy()) return;  // Awake may have switched the object off
  c->live_ = true;
  SceneRuntime::HooksChanged();
  SceneRuntime::CallHook(c, [c] { c->OnEnable(); });
  if (!c->started_) SceneRuntime::QueueStart(c);
}

void GameObject::DeactivateComponent(Component* c) {
  if (!c->live_) return;
  c->live_ = false;
  SceneRuntime::HooksChanged();
  SceneRuntime::CallHook(c, [c] { c->OnDisable(); });
}

void GameObject::RunActivation() {
  if (!ActiveInHierarchy() || constructing_) return;
  // Components added by a hook are activated by Attach itself; walk by index.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (!ActiveInHierarchy()) return;
    ActivateComponent(components_[i].get());
  }
  std::vector<Ref<Transform>> children(transform_->Children().begin(), transform_->Children().end());
  for (auto& ch : children)
    if (ch && ch->GetGameObject().activeSelf_) ch->GetGameObject().RunActivation();
}

void GameObject::RunDeactivation() {
  // The routines of an object going off end now, not when they would next run: switched
  // back on within the frame, it does not carry on with them.
  for (size_t i = 0; i < components_.size(); ++i) {
    DeactivateComponent(components_[i].get());
    RoutineScheduler::StopAll(components_[i].get());
  }
  RoutineScheduler::StopAll(this);
  std::vector<Ref<Transform>> children(transform_->Children().begin(), transform_->Children().end());
  for (auto& ch : children)
    if (ch && ch->GetGameObject().activeSelf_) ch->GetGameObject().RunDeactivation();
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* ch : transform_->Children()) ch->GetGameObject().SetSceneRecursive(s);
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  if (!t) return transform_;
  Transform* old = transform_;
  Transform* now = t.get();
  now->gameObject_ = this;
  now->localPosition_ = old->localPosition_;
  now->localRotation_ = old->localRotation_;
  now->localScale_ = old->localScale_;
  now->parent_ = old->parent_;
  if (old->parent_)
    for (Transform*& sibling : old->parent_->children_)
      if (sibling == old) sibling = now;
  now->children_ = old->children_;
  for (Transform* ch : now->children_) ch->parent_ = now;
  old->children_.clear();
  old->parent_ = nullptr;
  now->awoken_ = old->awoken_;
  now->live_ = old->live_;
  now->started_ = old->started_;
  SceneRuntime::HooksChanged();
  for (auto& c : components_)
    if (c.get() == old) {
      std::unique_ptr<Component> owned = std::move(c);
      c = std::move(t);
      transform_ = now;
      ++componentsVersion_;
      owned->destroyed_ = true;
      owned->MarkDestroyed();
      break;
    }
  now->Touch();
  return now;
}

void GameObject::RemoveComponent(Component* c) {
  if (c == transform_) throw std::logic_error("a Transform cannot be removed from its object");
  auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  if (it == components_.end() || c->destroyed_) return;
  DeactivateComponent(c);
  c->destroyed_ = true;
  if (c->awoken_) SceneRuntime::CallHook(c, [c] { c->OnDestroy(); });
  RoutineScheduler::StopAll(c);
  it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  ++componentsVersion_;
  SceneRuntime::HooksChanged();
  owned->MarkDestroyed();
}

void GameObject::DestroyNow() {
  if (!Alive()) return;
  destroyPending_ = true;
  if (ActiveInHierarchy()) RunDeactivation();
  // Children first, then this object's components. The children leave the list at
  // once (one by one would cost its length each); each still has this object as parent.
  while (!transform_->children_.empty()) {
    std::vector<Ref<Transform>> children(transform_->children_.begin(), transform_->children_.end());
    transform_->children_.clear();
    for (auto& ch : children)
      if (ch) ch->GetGameObject().DestroyNow();
  }
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    c->destroyed_ = true;
    if (c->awoken_) SceneRuntime::CallHook(c, [c] { c->OnDestroy(); });
    RoutineScheduler::StopAll(c);
  }
  RoutineScheduler::StopAll(this);
  transform_->DetachFromParent();
  for (auto& c : components_) c->MarkDestroyed();
  MarkDestroyed();
  SceneManager::Unregister(this);  // frees this object
}

void Destroy(Object* obj) {
  if (!obj || !obj->Alive()) return;
  SceneRuntime::QueueDestroy(obj);
}

void DestroyImmediate(Object* obj) {
  if (!obj || !obj->Alive()) return;
  if (auto* go = dynamic_cast<GameObject*>(obj)) {
    go->DestroyNow();
  } else if (auto* c = dynamic_cast<Component*>(obj)) {
    if (dynamic_cast<Transform*>(c)) {
      c->GetGameObject().DestroyNow();
    } else {
      c->GetGameObject().RemoveComponent(c);
    }
  }
}

void DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Transform& t = obj->GetTransform();
  if (t.Parent()) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + obj->Name());
    return;
  }
  Scene* from = obj->GetScene();
  Scene* to = SceneManager::PersistentScene();
  if (from == to) return;
  if (from) {
    auto& r = from->roots_;
    r.erase(std::remove(r.begin(), r.end(), obj), r.end());
  }
  to->roots_.push_back(obj);
  obj->SetSceneRecursive(to);
}

}  // namespace engine
