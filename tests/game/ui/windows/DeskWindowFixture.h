#pragma once
// A real window (WindowFixture) for the desktop windows' tests: a black camera, the event
// system, an overlay canvas (units are pixels) and a mouse that the tests move and press.
#include "engine/input/InputFrameSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::UI::test {

class DeskWindowFixture : public engine::test::WindowFixture {
 protected:
  // Opens the window and makes the scene; false when the test is skipped.
  bool OpenDesk(int width, int height) {
    OpenWindow(width, height);
    if (IsSkipped()) return false;
    engine::InputSystem::Get().Reset();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    engine::InputFrameSystem::Ensure();
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0, 0, 0, 1};
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    canvas = &engine::ui::RectTransform::Create("Canvas");
    canvas->GetGameObject().AddComponent<engine::ui::Canvas>();
    return true;
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    WindowFixture::TearDown();
  }
  // The mouse at `p` (screen pixels, y up), its left button held or not, then `frames` frames.
  void MouseAt(engine::Vec2 p, bool down, int frames = 1) {
    engine::DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    s[mouse->LeftButton().Slot()] = engine::Vec2(down ? 1.0f : 0.0f, 0.0f);
    engine::InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(frames);
  }
  // A click in the middle of a rectangle.
  void Click(const engine::ui::RectTransform& rt) {
    const auto c = rt.WorldCorners();
    const engine::Vec2 p{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    MouseAt(p, false);
    MouseAt(p, true);
    MouseAt(p, false);
  }

  engine::Mouse* mouse = nullptr;
  engine::ui::RectTransform* canvas = nullptr;
};

}  // namespace Varnholt::Strideon::UI::test
