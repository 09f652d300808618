/*
 * Gives input tests a known starting point and lets them decide when input and time move on. The
 * helpers only queue whole device states; devices and actions see them when Update() runs. Time
 * stands still until a test assigns now. PhaseLog listens to one action and turns its callbacks
 * into short strings that a test can compare.
 */
#pragma once
// A fresh input system with a keyboard, a mouse and a gamepad, a manual clock,
// and helpers that inject device states the way the SDL pump does.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine::testing {

// A file that cannot be opened gives an empty string, not an error here.
inline std::string ReadInputTestFile(const std::string& name) {
  std::ifstream in(std::string(STRIDEON_TEST_DIR) + "/engine/input/data/" + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class InputFixture : public ::testing::Test {
 public:
  void SetUp() override {
    InputSystem& in = Input();
    in.Reset();
    // The lambda reads now at each call, so assigning the member is enough to move the clock.
    in.SetTimeSource([this] { return now; });
    keyboard = &in.AddDevice<Keyboard>();
    mouse = &in.AddDevice<Mouse>();
    pad = &in.AddDevice<Gamepad>();
  }
  void TearDown() override { Input().Reset(); }

  static InputSystem& Input() { return InputSystem::Get(); }
  void Set(InputDevice& device, const std::string& control, Vec2 value) {
    // A state event carries the whole device, so one slot is changed in a copy and the other
    // controls keep their copied values.
    DeviceState s = device.CopyState();
    s[device[control].Slot()] = value;
    Input().QueueStateEvent(device, s);
  }
  void Set(InputDevice& device, const std::string& control, float value) {
    Set(device, control, Vec2(value, 0.0f));
  }
  void Key(const std::string& name, bool down) { Set(*keyboard, name, down ? 1.0f : 0.0f); }
  void Stick(bool left, Vec2 raw, Gamepad* on = nullptr) {
    // A null on means the fixture's own pad.
    Gamepad& g = on ? *on : *pad;
    DeviceState s = g.CopyState();
    g.WriteRawStick(s, left, raw);
    Input().QueueStateEvent(g, s);
  }
  void Update() { Input().Update(); }

  double now = 0.0;
  Keyboard* keyboard = nullptr;
  Mouse* mouse = nullptr;
  Gamepad* pad = nullptr;
};

// Records an action's callbacks as "started 0.47,0.00".
class PhaseLog {
 public:
  // The handlers capture this, so the log must stay at one address, and the action must outlive it
  // because the destructor unsubscribes.
  explicit PhaseLog(InputAction& action) : action_(action) {
    action.started.Add(Key(0), [this](const InputAction::CallbackContext& c) { Log("started", c); });
    action.performed.Add(Key(1), [this](const InputAction::CallbackContext& c) { Log("performed", c); });
    action.canceled.Add(Key(2), [this](const InputAction::CallbackContext& c) { Log("canceled", c); });
  }
  ~PhaseLog() {
    action_.started.Remove(Key(0));
    action_.performed.Remove(Key(1));
    action_.canceled.Remove(Key(2));
  }
  // The entries since the last call.
  std::vector<std::string> Take() {
    auto out = std::move(lines_);
    // A moved-from vector has no guaranteed content, so it is cleared before reuse.
    lines_.clear();
    return out;
  }

 private:
  // Only the addresses of the tags matter: they give each log three distinct keys, which the
  // destructor builds again to remove the handlers.
  InputHandlerKey Key(int i) const { return InputHandlerKey::Tagged(this, &tags_[i]); }
  void Log(const char* what, const InputAction::CallbackContext& c) {
    char buf[64];
    Vec2 v = c.ReadValue<Vec2>();
    std::snprintf(buf, sizeof buf, "%s %.2f,%.2f", what, v.x, v.y);
    lines_.push_back(buf);
  }
  InputAction& action_;
  char tags_[3] = {};
  std::vector<std::string> lines_;
};

}  // namespace engine::testing
