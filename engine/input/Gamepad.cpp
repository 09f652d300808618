/*
 * Builds the control set of a standard pad and carries its stick input and its rumble and light
 * output. The constructor registers the controls with the InputDevice base and keeps pointers to
 * sticks, triggers and d-pad. Stick input enters through WriteRawStick, which stores the raw
 * vector and writes a dead-zoned one to the stick's state slot. Output values are stored in the
 * pad first, then passed on if a backend can take them.
 */
#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

namespace engine {

Gamepad::Gamepad(std::string name, GamepadKind kind, std::unique_ptr<GamepadBackend> backend)
    : InputDevice("Gamepad", std::move(name)), kind_(kind), backend_(std::move(backend)) {
  struct B {
    const char* name;
    const char* display;
    const char* shortDisplay;
  };
  static const B buttons[] = {
      {"buttonSouth", "Button South", "A"},
      {"buttonEast", "Button East", "B"},
      {"buttonWest", "Button West", "X"},
      {"buttonNorth", "Button North", "Y"},
      {"leftShoulder", "Left Shoulder", "LB"},
      {"rightShoulder", "Right Shoulder", "RB"},
      {"start", "Start", ""},
      {"select", "Select", ""},
      {"leftStickPress", "Left Stick Press", "LSB"},
      {"rightStickPress", "Right Stick Press", "RSB"},
  };
  for (const B& b : buttons) AddLeaf(b.name, b.display, b.shortDisplay, ControlType::Button);
  // Triggers are analog buttons: 0..1, pressed from the press point on.
  leftTrigger_ = &AddLeaf("leftTrigger", "Left Trigger", "LT", ControlType::Button);
  rightTrigger_ = &AddLeaf("rightTrigger", "Right Trigger", "RT", ControlType::Button);
  const InputControl& up = AddLeaf("dpad/up", "D-Pad Up", "", ControlType::Button);
  const InputControl& down = AddLeaf("dpad/down", "D-Pad Down", "", ControlType::Button);
  const InputControl& left = AddLeaf("dpad/left", "D-Pad Left", "", ControlType::Button);
  const InputControl& right = AddLeaf("dpad/right", "D-Pad Right", "", ControlType::Button);
  // The vector is derived from the four buttons, so they must exist first; they are handed over as
  // up, down, left, right.
  dpad_ = &AddDerived("dpad", "D-Pad", "", ControlType::Vector2, ControlSource::Buttons,
                      {&up, &down, &left, &right});
  leftStick_ = &AddLeaf("leftStick", "Left Stick", "LS", ControlType::Vector2);
  rightStick_ = &AddLeaf("rightStick", "Right Stick", "RS", ControlType::Vector2);
  leftStick_->SetRange(-1.0f, 1.0f);
  rightStick_->SetRange(-1.0f, 1.0f);
  AddVectorChildren(*leftStick_);
  AddVectorChildren(*rightStick_);
}

Gamepad::~Gamepad() = default;

Vec2 Gamepad::RadialDeadZone(Vec2 raw, float min, float max) {
  float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
  // The negated test also catches a NaN length, which compares false with any number. With the
  // default min a zero length stops here too, before the division.
  if (!(len > min) || !std::isfinite(len)) return Vec2(0.0f);
  // With the defaults, raw (0.525, 0) gives (0.525 - 0.125) / 0.8 = 0.5, and a length of 1 is
  // capped to 0.925 and gives 1.
  float scaled = (std::min(len, max) - min) / (max - min);
  return raw / len * scaled;
}

void Gamepad::WriteRawStick(DeviceState& state, bool left, Vec2 raw) {
  (left ? rawLeft_ : rawRight_) = raw;
  state[(left ? leftStick_ : rightStick_)->Slot()] = RadialDeadZone(raw);
}

void Gamepad::SetMotorSpeeds(float low, float high) {
  lowMotor_ = std::clamp(low, 0.0f, 1.0f);
  highMotor_ = std::clamp(high, 0.0f, 1.0f);
  if (backend_) backend_->SetMotorSpeeds(lowMotor_, highMotor_);
}

// Without a backend the pad's kind decides.
bool Gamepad::HasLightBar() const { return backend_ ? backend_->HasLightBar() : IsDualShock(); }

void Gamepad::SetLightBarColor(Vec4 rgba) {
  lightBar_ = rgba;
  if (backend_ && backend_->HasLightBar()) backend_->SetLightBarColor(rgba);
}

}  // namespace engine
