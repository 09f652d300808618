#pragma once
// One control of an input device: a key, a button, a trigger, a stick, a stick's
// direction. Its value is read from the device's state record: a leaf control
// owns one slot of it, a derived control (a stick's "up", the d-pad as a vector,
// "either Ctrl key") is computed from other controls of the same device.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class InputDevice;

enum class ControlType { Button, Axis, Vector2 };

// A device's state: one two-float slot per leaf control (buttons and axes use x).
using DeviceState = std::vector<Vec2>;

// How a control's value comes about.
enum class ControlSource {
  Leaf,     // its own slot
  Up,       // max(0, y) of the input vector control
  Down,     // max(0, -y)
  Left,     // max(0, -x)
  Right,    // max(0, x)
  X,        // x of the input
  Y,        // y of the input
  AnyOf,    // the largest of its input buttons ("ctrl" = either Ctrl key)
  Buttons,  // vector (right - left, up - down) of four buttons, unit length at most
};

class InputControl {
 public:
  InputControl(InputDevice& device, std::string name, std::string displayName,
               std::string shortDisplayName, ControlType type, ControlSource source, int slot,
               std::vector<const InputControl*> inputs);

  // Path inside the device, for example "w", "leftStick", "dpad/left".
  const std::string& Name() const { return name_; }
  // "<Layout>/name", the form bindings use.
  std::string Path() const;
  const std::string& DisplayName() const { return displayName_; }
  // Empty when the control has no shorter name.
  const std::string& ShortDisplayName() const { return shortDisplayName_; }
  ControlType Type() const { return type_; }
  InputDevice& Device() const { return *device_; }
  ControlSource Source() const { return source_; }
  int Slot() const { return slot_; }

  // Noisy controls change without the user meaning to (pointer position, motion):
  // they never make a device current and are never rebinding candidates.
  bool Noisy() const { return noisy_; }
  void SetNoisy(bool on) { noisy_ = on; }
  // Synthetic controls stand for other controls ("ctrl"); not rebinding candidates.
  bool Synthetic() const { return source_ == ControlSource::AnyOf; }

  // The values a leaf control's slot may hold, per component: buttons and triggers 0..1,
  // sticks -1..1 (set by their device), other axes and vectors within +-kUnboundedRange.
  float RangeMin() const { return rangeMin_; }
  float RangeMax() const { return rangeMax_; }
  void SetRange(float min, float max) {
    rangeMin_ = min;
    rangeMax_ = max;
  }
  // `value` brought into the range; a component that is not a number becomes 0.
  Vec2 Clamp(Vec2 value) const;
  static constexpr float kUnboundedRange = 1e6f;

  Vec2 ReadFrom(const DeviceState& state) const;
  float MagnitudeFrom(const DeviceState& state) const;
  // Against the device's current state.
  Vec2 ReadVec2() const;
  float ReadFloat() const { return ReadVec2().x; }
  float Magnitude() const;
  bool IsPressed(float pressPoint = kDefaultPressPoint) const { return Magnitude() >= pressPoint; }

  static constexpr float kDefaultPressPoint = 0.5f;

  // Whether the control crossed the default press point upwards (downwards) in the input
  // system's current update, even where it crossed back again in the same update (a
  // click shorter than a frame: its press and release arrive together).
  bool WentDownThisUpdate() const;
  bool WentUpThisUpdate() const;

 private:
  friend class InputSystem;
  static constexpr uint64_t kNever = ~uint64_t{0};
  uint64_t wentDownUpdate_ = kNever;
  uint64_t wentUpUpdate_ = kNever;
  InputDevice* device_;
  std::string name_;
  std::string displayName_;
  std::string shortDisplayName_;
  ControlType type_;
  ControlSource source_;
  int slot_;
  std::vector<const InputControl*> inputs_;
  bool noisy_ = false;
  float rangeMin_;
  float rangeMax_;
};

}  // namespace engine
