// On-screen key emulation: what the key queries answer during each frame's updates.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "game/input/KeyEmulation.h"
#include "game/input/KeyEmulator.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

using engine::Vec2;
using Trigger = KeyEmulator::KeyTriggerType;

// Reads the three queries for one key in its per-frame update, as a game script would.
class Probe : public engine::Component {
 public:
  std::string key = "space";
  std::string seen;
  void Update() override {
    seen = std::string(KeyEmulation::GetKeyDown(key) ? "down " : "") + (KeyEmulation::GetKey(key) ? "held " : "") +
           (KeyEmulation::GetKeyUp(key) ? "up " : "");
    if (!seen.empty()) seen.pop_back();
  }
};

class KeyEmulationTest : public Gameplay::Controls::testing::TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    emulation = engine::GameObject::Create("KeyEmulation")->AddComponent<KeyEmulation>();
    probe = engine::GameObject::Create("Probe")->AddComponent<Probe>();
  }
  void TearDown() override {
    KeyEmulation::Clear();
    TouchFixture::TearDown();
  }
  KeyEmulator& Emulator(const char* name, Vec2 centre, Trigger trigger, const char* key = "space") {
    engine::ui::RectTransform& rt = Rect(name, centre, {100, 100});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    auto* e = rt.GetGameObject().AddComponent<KeyEmulator>();
    e->triggerType = trigger;
    e->emulatedKeys = {key};
    emulation->emulators.push_back(e);
    return *e;
  }
  void Pointer(Vec2 p, bool pressed) {
    engine::DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    s[mouse->LeftButton().Slot()] = Vec2(pressed ? 1.0f : 0.0f, 0.0f);
    engine::InputSystem::Get().QueueStateEvent(*mouse, s);
  }
  void SpaceKey(bool down) { engine::test::QueueControl(*keyboard, "space", down ? 1.0f : 0.0f); }
  // Runs the frames, each after its action, and gives what the probe saw in each.
  std::vector<std::string> Run(const std::vector<std::function<void()>>& frames) {
    std::vector<std::string> out;
    for (const auto& act : frames) {
      if (act) act();
      Frame();
      out.push_back(probe->seen);
    }
    return out;
  }
  engine::Mouse* mouse = nullptr;
  KeyEmulation* emulation = nullptr;
  Probe* probe = nullptr;
};

using Seen = std::vector<std::string>;

TEST_F(KeyEmulationTest, HoverEmulatorFramesOneToSix) {
  Emulator("Space", {200, 200}, Trigger::OnEnter);
  const Seen seen = Run({[&] { Pointer({200, 200}, false); }, nullptr, nullptr, nullptr,
                         [&] { Pointer({600, 600}, false); }, nullptr, nullptr});
  EXPECT_EQ(seen, (Seen{"", "down held", "held", "held", "held", "up", ""}));
}

TEST_F(KeyEmulationTest, ClickEmulatorIgnoresHoverAndHoldsFromPressToRelease) {
  Emulator("Space", {200, 200}, Trigger::OnClick);
  const Seen seen = Run({[&] { Pointer({200, 200}, false); }, nullptr, [&] { Pointer({200, 200}, true); }, nullptr,
                         [&] { Pointer({200, 200}, false); }, nullptr});
  EXPECT_EQ(seen, (Seen{"", "", "", "down held", "held", "up"}));
}

TEST_F(KeyEmulationTest, TwoEmulatorsOnOneKeyAndARealKeyHeld) {
  KeyEmulator& first = Emulator("First", {200, 200}, Trigger::OnClick);
  KeyEmulator& second = Emulator("Second", {500, 200}, Trigger::OnClick);
  // The first owns the key; the second's press and release register nothing, and they do
  // not wipe the owner's press.
  first.isPressed = true;
  second.isPressed = true;
  Seen seen = Run({nullptr, nullptr, [&] { second.isPressed = false; }, nullptr, [&] { first.isPressed = false; },
                   nullptr, nullptr});
  EXPECT_EQ(seen, (Seen{"", "down held", "held", "held", "held", "up", ""}));

  // While the real key is held, pressing and releasing the control registers nothing
  // of its own: the queries follow the keyboard.
  seen = Run({[&] { SpaceKey(true); }, [&] { first.isPressed = true; }, nullptr, [&] { first.isPressed = false; },
              nullptr, [&] { SpaceKey(false); }, nullptr});
  EXPECT_EQ(seen, (Seen{"down held", "held", "held", "held", "held", "up", ""}));
  EXPECT_TRUE(KeyEmulation::keys().empty());
}

TEST_F(KeyEmulationTest, ADestroyedOwnerKeepsItsKeyUntilTheEmulationGoes) {
  KeyEmulator& e = Emulator("Space", {200, 200}, Trigger::OnClick);
  e.isPressed = true;
  Frame(2);
  engine::DestroyImmediate(&e.GetGameObject());
  Frame(2);
  EXPECT_EQ(probe->seen, "held");
  engine::DestroyImmediate(&emulation->GetGameObject());
  Frame();
  EXPECT_EQ(probe->seen, "");  // released with no release registered
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
