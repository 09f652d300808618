/*
 * Gives joystick and touch tests a shared stage and a way to read back what a joystick reported. A
 * test places rectangles on the canvas, queues finger states with Down, Move and Up, then runs a
 * frame so that the input update delivers them. The finger calls go through one helper that queues
 * a whole touchscreen state, not a single change. JoystickLog stands apart from the fixture: it
 * subscribes to a joystick's events and turns them into one line of text to compare.
 */
#pragma once
// A fresh engine with the input update in its frame, a touchscreen, a keyboard and a
// gamepad, and an overlay canvas whose units are screen pixels (origin bottom-left).
// Fingers are injected as touchscreen states; Frame() runs one engine frame.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/input/InputControllers.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {

class TouchFixture : public engine::test::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem& in = engine::InputSystem::Get();
    in.Reset();
    touch = &in.AddDevice<engine::Touchscreen>();
    keyboard = &in.AddDevice<engine::Keyboard>();
    pad = &in.AddDevice<engine::Gamepad>();
    engine::InputFrameSystem::Ensure();
    InputControllers::Reset();
    canvasRect = &engine::ui::RectTransform::Create("Canvas");
    canvasRect->GetGameObject().AddComponent<engine::ui::Canvas>();
    // With its centre at (640, 360), a 1280 x 720 canvas runs from 640 - 640 = 0 to 1280 across
    // and from 0 to 720 up, which is what makes a canvas unit a screen pixel.
    canvasRect->SetSizeDelta({1280, 720});
    canvasRect->SetPosition({640, 360, 0});
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    InputControllers::Reset();
    EngineFixture::TearDown();
  }

  // A rectangle centred at a screen point, under `parent` (default: the canvas).
  engine::ui::RectTransform& Rect(const std::string& name, engine::Vec2 centre, engine::Vec2 size,
                                  engine::Transform* parent = nullptr) {
    engine::ui::RectTransform& rt = engine::ui::RectTransform::Create(name, parent ? parent : canvasRect);
    rt.SetSizeDelta(size);
    rt.SetPosition({centre.x, centre.y, 0});
    return rt;
  }

  void Down(int id, engine::Vec2 p) { Write([&](engine::DeviceState& s) { touch->WriteBegin(s, id, p); }); }
  void Move(int id, engine::Vec2 p) { Write([&](engine::DeviceState& s) { touch->WriteMove(s, id, p); }); }
  void Up(int id) {
    Write([&](engine::DeviceState& s) {
      // Ends the touch at its own last position, so the caller gives no point. A slot that still
      // holds the id of a finished touch is passed over; with no match the state is queued
      // unchanged.
      for (int i = 0; i < engine::Touchscreen::kSlotCount; ++i) {
        engine::TouchSlot t = touch->ReadSlot(s, i);
        if (t.touchId == id && t.InProgress()) touch->WriteEnd(s, id, t.position);
      }
    });
  }
  void Frame(int n = 1) { Frames(n); }

  engine::Touchscreen* touch = nullptr;
  engine::Keyboard* keyboard = nullptr;
  engine::Gamepad* pad = nullptr;
  engine::ui::RectTransform* canvasRect = nullptr;

 private:
  template <class F>
  void Write(F f) {
    // Starting from a copy keeps the other fingers' slots as they are, since the queued event
    // carries the whole state.
    engine::DeviceState s = touch->CopyState();
    f(s);
    engine::InputSystem::Get().QueueStateEvent(*touch, s);
  }
};

// Collects a joystick's events as "begin", "end", "drag x,y" (two decimals).
class JoystickLog {
 public:
  template <class J>
  explicit JoystickLog(J& j) {
    // The handlers capture this, so a log must stay at its address for as long as the joystick can
    // raise events. Each key pairs the log with a different tag's address, which keeps the three
    // subscriptions distinct.
    j.OnBegin.Add(engine::HandlerKey::Tagged(this, &tags_[0]), [this] { lines_.push_back("begin"); });
    j.OnEnd.Add(engine::HandlerKey::Tagged(this, &tags_[1]), [this] { lines_.push_back("end"); });
    // The generic parameter accepts vectors of different sizes: two floats give 8 / 4 = 2
    // components, three give 3. It relies on the components lying one after another from x.
    j.OnDrag.Add(engine::HandlerKey::Tagged(this, &tags_[2]), [this](auto v) { Drag(&v.x, sizeof(v) / sizeof(float)); });
  }
  std::string Take() {
    std::string out;
    // Entries are joined by single spaces, as in "begin drag 0.50,1.00 end". Clearing afterwards
    // makes the next call return only newer events, or an empty string.
    for (auto& l : lines_) out += (out.empty() ? "" : " ") + l;
    lines_.clear();
    return out;
  }

 private:
  void Drag(const float* v, size_t n) {
    std::string s = "drag ";
    char buf[16];
    for (size_t i = 0; i < n; ++i) {
      // Adding 0.0 turns a negative zero into a positive one, so a resting axis prints 0.00 and
      // not -0.00.
      std::snprintf(buf, sizeof buf, "%s%.2f", i ? "," : "", static_cast<double>(v[i]) + 0.0);
      s += buf;
    }
    lines_.push_back(s);
  }
  char tags_[3] = {};
  std::vector<std::string> lines_;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
