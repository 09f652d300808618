#pragma once
// Base of every component: attached to one GameObject, with life-cycle hooks the
// engine calls (each call guarded: an exception is logged and the frame goes on).
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Hooks.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& GetGameObject() const { return *gameObject_; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  // The user's enabled flag. A disabled component gets no update and no enable hook.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy (its enable hook has run).
  bool IsActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Routines run on this component; they end when it is destroyed or its object deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();
  // Routines started under a name; stopping a name stops every instance of it on this component.
  RoutineHandle StartRoutine(const char* name, Routine routine);
  void StopRoutine(const char* name);

  // Type name used in scene files (set by STRIDEON_COMPONENT registration).
  virtual const char* TypeName() const { return "Component"; }
  // Serialized fields, for scene files, templates and copies.
  virtual void Visit(FieldVisitor&) {}

  // Life cycle. The empty update hooks note that the component's type has none of its
  // own, and the runtime stops calling them: an override never calls these bases.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { noHooks_ |= kNoFixedUpdate; }
  virtual void Update() { noHooks_ |= kNoUpdate; }
  virtual void LateUpdate() { noHooks_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Physics contacts (after the world step).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Pointer events from the UI canvas.
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  virtual void OnScroll(PointerEventData&) {}
  virtual void OnSelect(BaseEventData&) {}
  virtual void OnDeselect(BaseEventData&) {}
  virtual void OnSubmit(BaseEventData&) {}
  virtual void OnCancel(BaseEventData&) {}
  virtual void OnMove(AxisEventData&) {}
  // The UI events this component takes, as a set of engine::ui::EventKind bits;
  // an event goes to the nearest object up the hierarchy with a taker.
  virtual unsigned HandledEvents() const { return 0; }
  // The object's rectangle changed size (UI rect transforms).
  virtual void OnRectTransformDimensionsChange() {}

  // Engine internals.
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }

 private:
  friend class GameObject;
  friend class SceneRuntime;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  // The update hooks the component's type leaves empty, as far as they have been called.
  static constexpr unsigned char kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  unsigned char noHooks_ = 0;
};

}  // namespace engine

#include "engine/scene/GameObject.h"  // Component::GetComponent is defined there
