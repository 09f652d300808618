#pragma once
// A game controller in the standard layout: face buttons by position (south,
// east, west, north), shoulders, triggers 0..1, two sticks with a radial dead
// zone, the d-pad as four buttons and as a vector, start and select. Rumble and
// the light bar go to a backend (SDL's controller for real pads; tests see the
// last values set).
#include <memory>

#include "engine/input/InputDevice.h"

namespace engine {

enum class GamepadKind { Generic, Xbox, DualShock, DualSense, Switch };

// Where rumble and light-bar calls go.
class GamepadBackend {
 public:
  virtual ~GamepadBackend() = default;
  virtual void SetMotorSpeeds(float low, float high) = 0;
  virtual bool HasLightBar() const = 0;
  virtual void SetLightBarColor(Vec4 rgba) = 0;
};

class Gamepad : public InputDevice {
 public:
  explicit Gamepad(std::string name = "Gamepad", GamepadKind kind = GamepadKind::Generic,
                   std::unique_ptr<GamepadBackend> backend = nullptr);
  ~Gamepad() override;

  GamepadKind Kind() const { return kind_; }
  // DualShock 4 and its successor, the pads with a light bar of their maker.
  bool IsDualShock() const { return kind_ == GamepadKind::DualShock || kind_ == GamepadKind::DualSense; }

  InputControl& LeftStick() const { return *leftStick_; }
  InputControl& RightStick() const { return *rightStick_; }
  InputControl& LeftTrigger() const { return *leftTrigger_; }
  InputControl& RightTrigger() const { return *rightTrigger_; }
  InputControl& Dpad() const { return *dpad_; }

  // Rumble: low- and high-frequency motor speeds, 0..1. They stay until changed.
  void SetMotorSpeeds(float low, float high);
  void ResetHaptics() { SetMotorSpeeds(0.0f, 0.0f); }
  float LowMotorSpeed() const { return lowMotor_; }
  float HighMotorSpeed() const { return highMotor_; }
  bool HasLightBar() const;
  // Ignored by pads without a light bar; the colour is kept either way.
  void SetLightBarColor(Vec4 rgba);
  Vec4 LightBarColor() const { return lightBar_; }

  // Stick processing: below `min` nothing, above `max` full deflection, the
  // length rescaled linearly in between, the direction kept.
  static Vec2 RadialDeadZone(Vec2 raw, float min = kDeadZoneMin, float max = kDeadZoneMax);
  static constexpr float kDeadZoneMin = 0.125f;
  static constexpr float kDeadZoneMax = 0.925f;

  // Raw stick values (x right, y up, each -1..1) are kept per pad; writing one
  // puts the dead-zoned vector into `state`.
  void WriteRawStick(DeviceState& state, bool left, Vec2 raw);
  Vec2 RawStick(bool left) const { return left ? rawLeft_ : rawRight_; }

 private:
  GamepadKind kind_;
  std::unique_ptr<GamepadBackend> backend_;
  InputControl* leftStick_;
  InputControl* rightStick_;
  InputControl* leftTrigger_;
  InputControl* rightTrigger_;
  InputControl* dpad_;
  Vec2 rawLeft_{0.0f};
  Vec2 rawRight_{0.0f};
  float lowMotor_ = 0.0f;
  float highMotor_ = 0.0f;
  Vec4 lightBar_{0.0f};
};

}  // namespace engine
