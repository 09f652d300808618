// The touch controls template drawn in a real window (SDL's offscreen driver, Mesa's
// software rasteriser) over a black background: pixels of screenshots.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/render/Camera.h"
#include "engine/serial/SceneFile.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/TouchButton.h"
#include "game/input/TouchControlsToggle.h"
#include "game/input/TouchControlsUI.h"
#include "game/persistence/SettingsManager.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Rgba8;
using engine::Vec2;

class TouchControlsWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    engine::InputSystem& in = engine::InputSystem::Get();
    in.Reset();
    engine::InputFrameSystem::Ensure();
    touch = &in.AddDevice<engine::Touchscreen>();
    keyboard = &in.AddDevice<engine::Keyboard>();
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->MainCamera = true;
    camera->ClearFlags = engine::ClearMode::SolidColor;
    camera->BackgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    Gameplay::Managers::SettingsManager::ResetForTests();
    engine::InputSystem::Get().Reset();
    WindowFixture::TearDown();
  }
  // The template at a scale, its controls hidden until a touch when `toggled`.
  TouchControlsUI& Load(float scale, bool toggled) {
    Gameplay::Managers::SettingsManager::Current.TouchControlsScale = scale;
    engine::GameObject* root = engine::Templates::Instantiate("TouchControls");
    layer = root->GetComponent<TouchControlsUI>();
    controls = root->GetTransform().Find("Controls") ? &root->GetTransform().Find("Controls")->GetGameObject() : nullptr;
    if (toggled) {
      controls->SetActive(false);
      engine::GameObject::Create("Toggle")->AddComponent<Gameplay::Controls::TouchControlsToggle>()->TouchControls =
          controls;
    }
    return *layer;
  }
  void Finger(int id, Vec2 p, bool down) {
    engine::DeviceState s = touch->CopyState();
    if (down) {
      if (touch->WriteMove(s, id, p) < 0) touch->WriteBegin(s, id, p);
    } else {
      touch->WriteEnd(s, id, p);
    }
    engine::InputSystem::Get().QueueStateEvent(*touch, s);
  }
  // A pixel by its place on the canvas (origin bottom-left).
  static Rgba8 At(const engine::Image& img, Vec2 p) {
    return img.At(static_cast<int>(p.x), img.Height() - 1 - static_cast<int>(p.y));
  }
  // Lit pixels along the row through y, from x0 to x1: the extent of what is drawn there.
  static int LitWidth(const engine::Image& img, int y, int x0, int x1) {
    int first = -1, last = -1;
    for (int x = x0; x < x1; ++x)
      if (At(img, {float(x), float(y)}).Luma() > 40) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first + 1;
  }
  static bool Warm(Rgba8 p) { return p.r > 180 && p.g > 120 && p.b < 110; }

  engine::Touchscreen* touch = nullptr;
  engine::Keyboard* keyboard = nullptr;
  TouchControlsUI* layer = nullptr;
  engine::GameObject* controls = nullptr;
};

TEST_F(TouchControlsWindowTest, ScaledControlsSitAtTheirRectsAndTheHiddenPanelBelow) {
  Load(1, false);
  engine::Image one = Shot("touch_controls_scale_1.png", 3);
  // The walk button, 170 wide at the bottom centre (pivot at y 140).
  EXPECT_NEAR(LitWidth(one, 140, 400, 880), 170, 6);
  // The panel is hidden 200 below: the joysticks' handles (rest 50 below each area's
  // centre, at y 90 when shown) are off the screen.
  EXPECT_LT(At(one, {230, 90}).Luma(), 20);
  // Shown: the handle rests there, translucent white on black.
  layer->JoysticksToggleButton->OnClick.Raise();
  Frames(70, 1.0f / 60);
  engine::Image shown = Shot("touch_controls_panel_shown.png", 2);
  EXPECT_GT(At(shown, {230, 90}).Luma(), 80);
  EXPECT_GT(At(shown, {1050, 90}).Luma(), 80);
  EXPECT_FALSE(Warm(At(shown, {230, 90})));
}

TEST_F(TouchControlsWindowTest, AtOneAndAHalfTheWalkButtonIsLarger) {
  Load(1.5f, false);
  engine::Image img = Shot("touch_controls_scale_1_5.png", 3);
  EXPECT_NEAR(LitWidth(img, 140, 300, 980), 255, 8);
}

TEST_F(TouchControlsWindowTest, ATouchShowsThemWithTheHeldHandleHighlightedAndAKeyHidesThem) {
  Load(1, true);
  engine::Image before = Shot("touch_controls_before_touch.png", 3);
  EXPECT_EQ(LitWidth(before, 140, 400, 880), 0) << "hidden until a touch";
  // A finger on the left joystick (its panel hidden: the lower part of its sensitive
  // area is still on screen, at y 0..80), then dragged up: the handle follows, warm.
  Finger(1, {230, 40}, true);
  Frames(1);
  Finger(1, {260, 30}, true);
  engine::Image held = Shot("touch_controls_held.png", 2);
  EXPECT_GT(LitWidth(held, 140, 400, 880), 150) << "shown by the touch";
  // The handle is under the finger: the area's top edge is at y 40 while hidden, so the
  // handle stops at its top edge, at the finger's x.
  int warm = 0;
  for (int y = 5; y < 60; ++y) warm += Warm(At(held, {260, float(y)}));
  EXPECT_GT(warm, 20);
  Finger(1, {260, 30}, false);
  engine::test::QueueControl(*keyboard, "k", 1);
  engine::Image after = Shot("touch_controls_after_key.png", 2);
  EXPECT_EQ(LitWidth(after, 140, 400, 880), 0) << "hidden by the key";
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
