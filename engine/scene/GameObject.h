#pragma once
// A scene object: name, active flag, layer, one Transform and its components.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
 public:
  // A new active root object in the active scene (or `scene`).
  static GameObject* Create(const std::string& name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(const std::string& n) { name_ = n; }
  int Layer() const { return layer_; }
  // Layers are 0..31; anything else is refused.
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Switching on runs awake (first time) and enable hooks of the subtree at once;
  // switching off runs the disable hooks.
  void SetActive(bool active);

  Transform& GetTransform() const { return *transform_; }
  Scene* GetScene() const { return scene_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Adds an already constructed component (used by the scene loader).
  Component* AddComponentInstance(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Changes whenever a component is added, removed or replaced: a key for what
  // callers find among the components and keep.
  uint64_t ComponentsVersion() const { return componentsVersion_; }

  // Puts `t` (a Transform subclass, such as a UI rect transform) in place of the
  // object's transform: pose, parent, place among siblings and children carry over;
  // the old transform is destroyed. Returns the new one.
  Transform* ReplaceTransform(std::unique_ptr<Transform> t);

  // Engine internals.
  void RemoveComponent(Component* c);  // immediate destruction of one component
  void DestroyNow();                   // immediate destruction of the subtree
  bool Constructing() const { return constructing_; }
  void SetConstructing(bool on) { constructing_ = on; }
  // Runs awake and enable hooks for every object of this subtree that is active in the hierarchy.
  void RunActivation();
  void RunDeactivation();
  void SetSceneRecursive(Scene* s);

 private:
  friend class Transform;
  friend class SceneManager;
  explicit GameObject(const std::string& name);
  Component* Attach(std::unique_ptr<Component> c);
  void ActivateComponent(Component* c);
  void DeactivateComponent(Component* c);

  std::string name_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool constructing_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t componentsVersion_ = 1;
  // This object's entry in the scene manager's list (removal in constant time).
  std::list<std::unique_ptr<GameObject>>::iterator registryEntry_;
  bool registered_ = false;
};

// Destroys an object or component at the end of the frame.
void Destroy(Object* obj);
// Destroys at once: disable and destroy hooks run now.
void DestroyImmediate(Object* obj);
// Keeps a root object (and its subtree) across scene loads.
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine

#include "engine/scene/Transform.h"
#include "engine/scene/GameObjectInl.h"
