#pragma once
// Base of everything that lives in a scene (objects and components) and the weak
// handle that turns empty when its target is destroyed.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

struct ObjectControl {
  Object* object = nullptr;  // null once destroyed
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint64_t InstanceId() const { return id_; }
  // True between creation and destruction; a destroyed object is gone for every Ref.
  bool Alive() const { return control_->object != nullptr; }
  // True once Destroy has been called (the object goes at the end of the frame).
  bool DestroyPending() const { return destroyPending_; }

  const std::shared_ptr<ObjectControl>& Control() const { return control_; }

 protected:
  // Called by the owner when destruction takes effect: every Ref turns empty.
  void MarkDestroyed() { control_->object = nullptr; }
  friend class ObjectRegistry;
  friend class SceneRuntime;
  friend class GameObject;
  friend class Component;
  bool destroyPending_ = false;

 private:
  std::shared_ptr<ObjectControl> control_;
  uint64_t id_;
};

// Weak handle to an object; empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) control_ = static_cast<const Object*>(p)->Control();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(o.Get()) {}

  T* Get() const {
    if (!control_ || !control_->object) return nullptr;
    return static_cast<T*>(control_->object);
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { control_.reset(); }

 private:
  std::shared_ptr<ObjectControl> control_;
};

// Downcast of a handle; empty when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace engine
