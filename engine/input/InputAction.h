#pragma once
// A named action of an action map, driven by its bindings.
//
// Phases of the three kinds:
// - Value: a bound control leaving its rest state raises started and performed;
//   each further change of the value raises performed; all controls back at rest
//   raise canceled. Of several actuated bindings the strongest (largest
//   magnitude) drives the action.
// - Button: any actuation raises started, reaching the press point (0.5) raises
//   performed, falling to the release point (0.375) afterwards raises canceled
//   (or, never pressed fully, back at rest).
// - PassThrough: every change of any bound control raises performed, with that
//   control's value; no started, no choice between bindings.
// Disabling an action in progress raises canceled. An action with the
// initial-state check (every Value action in our assets) looks at its controls in
// the first update after it is enabled, so a stick already held counts; it looks
// again when its bindings change (an override, an erased binding) or a device comes or goes.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputBinding.h"
#include "engine/input/InputCallback.h"
#include "engine/input/InputControl.h"

namespace engine {

class InputActionMap;
class InputRebindingOperation;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

// Options of display strings.
struct BindingDisplayOptions {
  bool dontUseShortDisplayNames = false;
  bool dontOmitDevice = false;      // "W [Keyboard]"
  bool ignoreOverrides = false;
  std::string unassigned;           // shown for a binding without a control ("[Unassigned]")
};

class InputAction {
 public:
  struct CallbackContext {
    InputAction* action = nullptr;
    const InputControl* control = nullptr;  // the control that drove the change (may be null)
    InputActionPhase phase = InputActionPhase::Waiting;
    double time = 0.0;
    Vec2 value{0.0f};

    template <class T>
    T ReadValue() const;
    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
  };
  using Callback = InputCallback<const CallbackContext&>;

  InputAction(InputActionMap& map, std::string name, InputActionType type, std::string id,
              std::string expectedControlType, bool initialStateCheck);
  ~InputAction();
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionType Type() const { return type_; }
  // "Button", "Axis", "Vector2" or empty.
  const std::string& ExpectedControlType() const { return expectedControlType_; }
  bool WantsInitialStateCheck() const { return initialStateCheck_; }
  InputActionMap& Map() const { return *map_; }

  Callback started;
  Callback performed;
  Callback canceled;

  void Enable();
  void Disable();
  bool Enabled() const { return enabled_; }
  InputActionPhase Phase() const { return enabled_ ? phase_ : InputActionPhase::Disabled; }
  bool InProgress() const { return enabled_ && (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed); }

  template <class T>
  T ReadValue() const;
  float Magnitude() const { return magnitude_; }
  const InputControl* ActiveControl() const { return activeControl_; }
  // The strongest bound control at or beyond the press point.
  bool IsPressed() const;
  bool WasPressedThisFrame() const;
  bool WasReleasedThisFrame() const;
  bool WasPerformedThisFrame() const;

  // The action's own bindings, in map order ("binding index" = index here).
  int BindingCount() const { return static_cast<int>(bindingIndices_.size()); }
  const InputBinding& Binding(int index) const;
  std::vector<InputBinding> Bindings() const;
  // The index of binding `index` in the map's list.
  int MapBindingIndex(int index) const { return bindingIndices_.at(index); }
  // Controls the bindings resolve to now (composite parts included).
  std::vector<const InputControl*> Controls();

  void ApplyBindingOverride(int index, const std::string& path);
  void RemoveBindingOverride(int index);
  // Takes the binding out of the map (a composite together with its parts).
  void EraseBinding(int index);

  // Display string of one binding ("W", "Left Stick", "W/A/S/D" for a composite;
  // empty for a binding with no path), and of all bindings joined by " | ".
  std::string GetBindingDisplayString(int index, BindingDisplayOptions options = {}) const;
  std::string GetBindingDisplayString(BindingDisplayOptions options = {}) const;

  // Interactive rebinding of the binding at `index`; configure, then Start().
  std::shared_ptr<InputRebindingOperation> PerformInteractiveRebinding(int index);

  // Used by the input system.
  void OnControlsChanged(const std::vector<const InputControl*>& sortedChanged);
  void RunInitialStateCheck();
  void Reevaluate();
  // Called by the map when its binding list changes.
  void RebuildBindingIndices();

  static constexpr float kPressPoint = 0.5f;
  static constexpr float kReleasePoint = 0.375f;

 private:
  struct Resolved {
    int binding = 0;  // index within the action
    bool composite = false;
    std::vector<const InputControl*> controls;                  // plain binding
    std::array<std::vector<const InputControl*>, 4> parts;  // up, down, left, right
  };
  struct Candidate {
    Vec2 value{0.0f};
    float magnitude = 0.0f;
    const InputControl* control = nullptr;
  };
  void Resolve();
  bool Uses(const std::vector<const InputControl*>& sortedChanged);
  Candidate Evaluate(const Resolved& r) const;
  Candidate Strongest() const;
  void Drive(const std::vector<const InputControl*>* changed, bool initial);
  void Raise(Callback& cb, InputActionPhase phase, const InputControl* control);
  Vec2 Shape(Vec2 v) const;

  InputActionMap* map_;
  std::string name_;
  InputActionType type_;
  std::string id_;
  std::string expectedControlType_;
  bool initialStateCheck_;

  std::vector<int> bindingIndices_;
  std::vector<Resolved> resolved_;
  std::vector<const InputControl*> sortedControls_;
  uint64_t resolvedDevices_ = 0;
  uint64_t resolvedBindings_ = 0;

  bool enabled_ = false;
  bool pendingInitialCheck_ = false;
  InputActionPhase phase_ = InputActionPhase::Waiting;
  Vec2 value_{0.0f};
  float magnitude_ = 0.0f;
  const InputControl* activeControl_ = nullptr;
  bool pressed_ = false;
  uint64_t pressedUpdate_ = 0;
  uint64_t releasedUpdate_ = 0;
  uint64_t performedUpdate_ = 0;
};

template <>
inline float InputAction::ReadValue<float>() const { return value_.x; }
template <>
inline Vec2 InputAction::ReadValue<Vec2>() const { return value_; }
template <>
inline float InputAction::CallbackContext::ReadValue<float>() const { return value.x; }
template <>
inline Vec2 InputAction::CallbackContext::ReadValue<Vec2>() const { return value; }

}  // namespace engine
