// The settings page in a real window (1280 x 720), the menu's settings screen open: a row
// whose slider or toggle the arrow keys select looks lit, so a player on the keyboard or a
// pad can see where they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/core/Clock.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/FixedRenderScale.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::UI::MenuScreenTransitions;

class SettingsWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    engine::test::StoreDynamicResolutionOff();
  }
  void TearDown() override {
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    WindowFixture::TearDown();
  }
  // The share of a rect's pixels (of an overlay canvas) that differ clearly between two shots.
  static float ShareChanged(const engine::ui::RectTransform& rt, const engine::Image& a, const engine::Image& b) {
    const auto c = rt.WorldCorners();
    const int h = a.Height();
    const int x0 = std::max(0, int(std::lround(c[0].x))), x1 = std::min(a.Width(), int(std::lround(c[2].x)));
    const int y0 = std::max(0, h - int(std::lround(c[2].y))), y1 = std::min(h, h - int(std::lround(c[0].y)));
    int changed = 0, all = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto p = a.At(x, y), q = b.At(x, y);
        const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        changed += d > 40;
        ++all;
      }
    return all ? float(changed) / float(all) : 0.0f;
  }
};

TEST_F(SettingsWindowTest, ARowSelectedByTheArrowKeysShowsItIsSelected) {
  if (IsSkipped()) return;
  engine::SceneManager::LoadScene("Game");
  Frames(80);
  auto* transitions = engine::FindObjectOfType<MenuScreenTransitions>(true);
  ASSERT_NE(transitions, nullptr);
  transitions->GoToSettings();
  Frames(80);
  ASSERT_TRUE(transitions->SettingsScreen->GetGameObject().ActiveInHierarchy());
  engine::InputFrameSystem::Ensure();
  engine::InputSystem& in = engine::InputSystem::Get();
  engine::Keyboard& keys = in.CurrentKeyboard() ? *in.CurrentKeyboard() : in.AddDevice<engine::Keyboard>();
  Frames(2);
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  ASSERT_NE(events, nullptr);
  ASSERT_EQ(events->CurrentSelectedGameObject(), nullptr);
  const engine::Image none = Shot("settings_none_selected.png", 30);

  // Down the page until a slider and a toggle have each been selected.
  bool sawSlider = false, sawToggle = false;
  for (int i = 0; i < 14 && !(sawSlider && sawToggle); ++i) {
    engine::test::QueueControl(keys, "downArrow", 1);
    Frames(2);
    engine::test::QueueControl(keys, "downArrow", 0);
    Frames(2);
    engine::GameObject* selected = events->CurrentSelectedGameObject();
    ASSERT_NE(selected, nullptr) << "press " << i;
    const bool slider = selected->GetComponent<engine::ui::Slider>() != nullptr;
    // A toggle lies at Row/Control/Button; a slider at Row/Slider.
    engine::Transform* row = selected->GetTransform().Parent();
    if (!slider && row) row = row->Parent();
    auto* rowRect = dynamic_cast<engine::ui::RectTransform*>(row);
    if (!rowRect || !rowRect->GetGameObject().Name().ends_with("Row")) continue;
    if ((slider && sawSlider) || (!slider && sawToggle)) continue;
    const std::string name = rowRect->GetGameObject().Name();
    const engine::Image lit = Shot(("settings_" + name + "_selected.png").c_str(), 30);
    EXPECT_GT(ShareChanged(*rowRect, none, lit), 0.3f) << name << " looks as it did unselected";
    (slider ? sawSlider : sawToggle) = true;
  }
  EXPECT_TRUE(sawSlider);
  EXPECT_TRUE(sawToggle);
}

// The page on its own canvas, outside the menu (the scene "SettingsTest"), on screens of
// every shape: its panel stands whole on the screen, drawn up to both of its sides (a
// portrait screen's canvas was narrower than the panel and cut its right side off).
class SettingsAspectTest : public SettingsWindowTest, public testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(GetParam().x, GetParam().y);
  }
  void TearDown() override {
    Varnholt::Utils::DynamicResolution::ResetForTests();
    SettingsWindowTest::TearDown();
  }
};

TEST_P(SettingsAspectTest, ThePanelShowsWhole) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  engine::SceneManager::LoadScene("SettingsTest");
  Frames(10);
  // The screen at the size under test, not one the software renderer's frame rate picks.
  Varnholt::Utils::DynamicResolution::Disable();
  engine::Screen::SetResolution(size.x, size.y, false);
  Frames(4);
  ASSERT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), size);
  auto* page = engine::FindObjectOfType<Varnholt::Strideon::Gameplay::Managers::SettingsManager>();
  ASSERT_NE(page, nullptr);
  engine::Transform* panel = page->GetTransform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->GetGameObject().ActiveInHierarchy());
  ExpectWholeAndDrawn(panel->GetGameObject(), "settings_page_" + engine::test::ShapeName(size));
}

INSTANTIATE_TEST_SUITE_P(Aspects, SettingsAspectTest,
                         testing::ValuesIn(engine::test::ScreenShapes()), engine::test::ShapeParamName());

}  // namespace
