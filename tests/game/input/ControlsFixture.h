#pragma once
// A fresh engine (preferences in a temporary file), a fresh input system with a
// keyboard, a mouse and a gamepad on a manual clock, and the controller registry
// back at its start-up state. Devices are driven by injected states.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "tests/support/DeviceInput.h"
#include "game/input/InputControllers.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {

class ControlsFixture : public engine::test::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem& in = engine::InputSystem::Get();
    in.Reset();
    in.SetTimeSource([this] { return now; });
    keyboard = &in.AddDevice<engine::Keyboard>();
    mouse = &in.AddDevice<engine::Mouse>();
    pad = &in.AddDevice<engine::Gamepad>();
    InputControllers::Reset();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    EngineFixture::TearDown();
  }

  void Set(engine::InputDevice& device, const std::string& control, float value) {
    engine::test::QueueControl(device, control, value);
  }
  void Key(const std::string& name, bool down) { Set(*keyboard, name, down ? 1.0f : 0.0f); }
  // Raw stick deflection; the pad applies its radial dead zone.
  void Stick(bool left, engine::Vec2 raw) { engine::test::QueueStick(*pad, left, raw); }
  void Update() { engine::InputSystem::Get().Update(); }

  double now = 0.0;
  engine::Keyboard* keyboard = nullptr;
  engine::Mouse* mouse = nullptr;
  engine::Gamepad* pad = nullptr;
};

// Records an action's phases as "started 0.47,0.00".
class PhaseRecorder {
 public:
  explicit PhaseRecorder(engine::InputAction& action) : action_(action) {
    action.started.Add(Key(0), [this](const Context& c) { Log("started", c); });
    action.performed.Add(Key(1), [this](const Context& c) { Log("performed", c); });
    action.canceled.Add(Key(2), [this](const Context& c) { Log("canceled", c); });
  }
  ~PhaseRecorder() {
    action_.started.Remove(Key(0));
    action_.performed.Remove(Key(1));
    action_.canceled.Remove(Key(2));
  }
  PhaseRecorder(const PhaseRecorder&) = delete;
  PhaseRecorder& operator=(const PhaseRecorder&) = delete;

  // The entries since the last call.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(lines_);
    return out;
  }

 private:
  using Context = engine::InputAction::CallbackContext;
  engine::InputHandlerKey Key(int i) const { return engine::InputHandlerKey::Tagged(this, &tags_[i]); }
  void Log(const char* what, const Context& c) {
    char buf[64];
    engine::Vec2 v = c.ReadValue<engine::Vec2>();
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f", what, v.x, v.y);
    lines_.emplace_back(buf);
  }
  engine::InputAction& action_;
  char tags_[3] = {};
  std::vector<std::string> lines_;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
