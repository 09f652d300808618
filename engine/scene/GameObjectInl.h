// Template members of GameObject and Component that need the complete Transform.
// Included at the end of GameObject.h and Transform.h; emitted once both exist.
#if defined(STRIDEON_TRANSFORM_DEFINED) && !defined(STRIDEON_GAMEOBJECT_INL)
#define STRIDEON_GAMEOBJECT_INL

namespace engine {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

// The search goes depth first: this object's own component wins, then each child's whole subtree
// in sibling order. Unless inactive objects are included, an inactive one ends its branch.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->ChildCount(); ++i)
    if (auto* t = transform_->GetChild(i)->GetGameObject().template GetComponentInChildren<T>(includeInactive))
      return t;
  return nullptr;
}

// Results come parent before children, siblings in order. Each level builds its own vector, which
// the level above copies into its own.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !ActiveInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < transform_->ChildCount(); ++i)
    for (T* t : transform_->GetChild(i)->GetGameObject().template GetComponentsInChildren<T>(includeInactive))
      out.push_back(t);
  return out;
}

// Starts at this object, so its own component is found before an ancestor's. Whether the objects
// are active plays no part.
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->Parent())
    if (auto* c = t->GetGameObject().template GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine
#endif
