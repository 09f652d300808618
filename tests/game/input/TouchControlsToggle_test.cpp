// The touch controls follow the device used last.
#include <gtest/gtest.h>

#include <functional>

#include "game/input/TouchControlsToggle.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;

// The controls start hidden and the toggle is handed them by pointer, so the first touch has a
// visible effect to check.
class ToggleTest : public TouchFixture {
 public:
  void SetUp() override {
    TouchFixture::SetUp();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    controls = engine::GameObject::Create("Controls");
    controls->SetActive(false);
    toggle = engine::GameObject::Create("Toggle")->AddComponent<TouchControlsToggle>();
    toggle->TouchControls = controls;
  }
  engine::Mouse* mouse = nullptr;
  engine::GameObject* controls = nullptr;
  TouchControlsToggle* toggle = nullptr;
};

TEST_F(ToggleTest, DeviceSwitchTable) {
  struct Step {
    const char* what;
    std::function<void(ToggleTest&)> act;
    bool shown;
    const engine::InputDevice* last;  // null: as before
  };
  auto key = [](ToggleTest& f, bool down) { engine::test::QueueControl(*f.keyboard, "k", down ? 1.0f : 0.0f); };
  // The steps build on each other. Touch shows the controls, the keyboard and pad hide them, and
  // the mouse becomes the last device without changing what is shown. Pad values of 0.005 and
  // 0.009 lie under the 0.01 limit and do not even replace the last device.
  const Step steps[] = {
      {"pad drift below 0.01 does not count", [](auto& f) { engine::test::QueueControl(*f.pad, "leftTrigger", 0.005f); },
       false, nullptr},
      {"a touch shows", [](auto& f) { f.Down(1, {10, 10}); }, true, touch},
      {"the touchscreen again changes nothing", [](auto& f) { f.Move(1, {20, 20}); }, true, touch},
      {"pad drift while touch is shown", [](auto& f) { engine::test::QueueControl(*f.pad, "leftTrigger", 0.009f); }, true,
       touch},
      {"the mouse leaves them as they are",
       [](auto& f) {
         // A state event carries the device's whole state, so the current one is copied and only
         // the position changed.
         engine::DeviceState s = f.mouse->CopyState();
         s[f.mouse->Position().Slot()] = Vec2(300, 300);
         engine::InputSystem::Get().QueueStateEvent(*f.mouse, s);
       },
       true, mouse},
      {"a touch after the mouse counts again", [](auto& f) { f.Move(1, {30, 30}); }, true, touch},
      {"a key hides", [&](auto& f) { key(f, true); }, false, keyboard},
      {"a touch shows again", [](auto& f) { f.Up(1); }, true, touch},
      {"a pad button hides", [](auto& f) { engine::test::QueueControl(*f.pad, "buttonSouth", 1); }, false, pad},
      {"nothing counts without the focus",
       [](auto& f) {
         // The finger goes down while the input system has no focus, so the pad stays the last
         // device and the controls stay hidden.
         engine::InputSystem::Get().SetFocus(false);
         f.Down(2, {10, 10});
       },
       false, pad},
  };
  for (const Step& s : steps) {
    s.act(*this);
    Frame();
    EXPECT_EQ(controls->ActiveSelf(), s.shown) << s.what;
    if (s.last) {
      EXPECT_EQ(toggle->LastDeviceId(), s.last->Id()) << s.what;
    } else {
      // An id of 0 means that no device has counted yet. This holds for the first step, the only
      // one with a null device.
      EXPECT_EQ(toggle->LastDeviceId(), 0) << s.what;
    }
  }
}

TEST_F(ToggleTest, AMissingTargetStillTracksAndAnUnpluggedDeviceLeavesNothing) {
  // Tracking does not depend on having something to show: the id is still updated when the target
  // is null.
  toggle->TouchControls = nullptr;
  Down(1, {10, 10});
  Frame();
  EXPECT_EQ(toggle->LastDeviceId(), touch->Id());
  // The removed device is the one remembered as last. The next key press must simply take over
  // from it.
  engine::InputSystem::Get().RemoveDevice(*touch);
  engine::test::QueueControl(*keyboard, "k", 1);
  Frame();
  EXPECT_EQ(toggle->LastDeviceId(), keyboard->Id());
  // Destroyed, it leaves no handler on the process-wide event stream.
  const int handlers = engine::InputSystem::Get().onEvent.Count();
  engine::DestroyImmediate(&toggle->GetGameObject());
  // The stream belongs to the input system and outlives the toggle, so a handler left behind would
  // be called for a destroyed object. Exactly one must go.
  EXPECT_EQ(engine::InputSystem::Get().onEvent.Count(), handlers - 1);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
