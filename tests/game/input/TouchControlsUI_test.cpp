// The touch-controls layer: scale, the sliding joystick panel, the hints and their pulse.
#include <gtest/gtest.h>

#include "game/input/TouchControlsUI.h"
#include "game/persistence/SettingsManager.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
using engine::Vec4;
using Gameplay::Controls::FeetTouchJoystickSquare;
using Gameplay::Controls::TouchButton;
using Managers = Gameplay::Managers::TaskManager;
// Far enough apart that a colour partway through the pulse differs from the base.
const Vec4 kBase{0.2f, 0.3f, 0.4f, 1}, kHighlight{1, 1, 0, 1};

class LayerTest : public Gameplay::Controls::testing::TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    // Set before the root is activated at the end of the set-up, because the layer's scaling and
    // the hidden panel position checked first in the tests already follow from it.
    Gameplay::Managers::SettingsManager::Current.TouchControlsScale = 1.5f;
    engine::GameObject* root = engine::GameObject::Create("TouchControls");
    // The root stays inactive while the layer's fields are filled in, so the layer starts with all
    // its references in place.
    root->SetActive(false);
    root->GetTransform().SetParent(canvasRect, false);
    panel = &Rect("Panel", {640, 150}, {1280, 300}, &root->GetTransform());
    // Anchor and pivot both sit at the bottom centre. Anchored y is therefore 0 when the panel is
    // fully shown and negative when it has slid down out of view.
    panel->SetAnchors({0.5f, 0}, {0.5f, 0}, false);
    panel->SetPivot({0.5f, 0});
    for (int i = 0; i < 2; ++i) {
      engine::ui::RectTransform& area = Rect("Joystick" + std::to_string(i), {300.0f + 600 * i, 150}, {300, 200}, panel);
      joysticks[i] = area.GetGameObject().AddComponent<FeetTouchJoystickSquare>();
      graphics[i] = area.GetGameObject().AddComponent<engine::ui::Image>();
      graphics[i]->SetColor(kBase);
    }
    toggle = Rect("Toggle", {640, 400}, {60, 60}, &root->GetTransform()).GetGameObject().AddComponent<TouchButton>();
    layer = root->AddComponent<TouchControlsUI>();
    layer->JoysticksToggleButton = toggle;
    layer->JoysticksTransform = panel;
    layer->Joysticks = {joysticks[0], joysticks[1]};
    layer->JoysticksGraphics = {graphics[0], graphics[1]};
    layer->Scalers = {&static_cast<engine::ui::RectTransform&>(toggle->GetTransform()), panel};
    hint2 = engine::GameObject::Create("Hint2");
    hint2->SetActive(false);
    layer->Hint2 = hint2;
    layer->SecondHintTaskCode = "T02";
    layer->HighlightColor = kHighlight;
    taskObject = engine::GameObject::Create("Task");
    task = taskObject->AddComponent<Resources::Tasks::Task>();
    root->SetActive(true);
  }
  void TearDown() override {
    // The settings and the current task code are static, so they are put back or the next test
    // would inherit them.
    Gameplay::Managers::SettingsManager::Current = Gameplay::Managers::Settings::Defaults();
    Managers::CurrentTaskCode.clear();
    TouchFixture::TearDown();
  }
  // Sets the current code before raising the event, so handlers find the task and the manager in
  // agreement.
  void Load(const std::string& code) {
    task->TaskCode = code;
    Managers::CurrentTaskCode = code;
    Managers::OnTaskLoaded.Raise(task);
  }
  float PanelY() const { return panel->AnchoredPosition().y; }

  engine::ui::RectTransform* panel = nullptr;
  FeetTouchJoystickSquare* joysticks[2] = {};
  engine::ui::Image* graphics[2] = {};
  TouchButton* toggle = nullptr;
  TouchControlsUI* layer = nullptr;
  engine::GameObject* hint2 = nullptr;
  engine::GameObject* taskObject = nullptr;
  Resources::Tasks::Task* task = nullptr;
};

TEST_F(LayerTest, ScaleHidesThePanelAndAToggleEasesItInOverOneSecond) {
  EXPECT_EQ(panel->AnchoredPosition(), Vec2(0, -300));
  EXPECT_EQ(toggle->GetTransform().LocalScale(), engine::Vec3(1.5f));
  toggle->OnClick.Raise();
  EXPECT_TRUE(layer->JoysticksShown());
  EXPECT_NEAR(toggle->GetTransform().LocalEulerAngles().z, 180, 1e-3f);
  Frames(5, 0.1f);  // half way: EaseOutCubic(0.5) = 0.875
  // Five frames of 0.1 s are half the one-second slide. The eased share is 0.875, so y is -300 +
  // 262.5 = -37.5.
  EXPECT_NEAR(PanelY(), -300 + 300 * 0.875f, 0.5f);
  Frames(6, 0.1f);
  EXPECT_EQ(PanelY(), 0);
  // Hiding again at the scale of the moment.
  Gameplay::Managers::SettingsManager::Current.TouchControlsScale = 1;
  toggle->OnClick.Raise();
  EXPECT_NEAR(toggle->GetTransform().LocalEulerAngles().z, 0, 1e-3f);
  Frames(12, 0.1f);
  // The hidden position is -200 times the scale: -300 at 1.5 and -200 at 1. It is worked out when
  // the toggle is pressed, not kept from the start.
  EXPECT_EQ(PanelY(), -200);
}

TEST_F(LayerTest, TwoQuickTogglesStopTheFirstSlide) {
  toggle->OnClick.Raise();
  Frames(3, 0.1f);
  const float midway = PanelY();
  EXPECT_GT(midway, -300);
  toggle->OnClick.Raise();  // back down, from where the panel is
  Frames(1, 0.1f);
  // The second slide starts from the panel's present height. If the first one kept running, both
  // would move the panel and it might not end hidden.
  EXPECT_LT(PanelY(), midway);
  Frames(12, 0.1f);
  EXPECT_EQ(PanelY(), -300);
  EXPECT_FALSE(layer->JoysticksShown());
}

TEST_F(LayerTest, HintTwoShowsPulsesAndGoesWithTheFirstTouch) {
  Load("T02");
  EXPECT_TRUE(hint2->ActiveSelf());
  EXPECT_TRUE(layer->JoysticksShown());
  Frames(3, 0.1f);
  EXPECT_NE(graphics[0]->Color(), kBase);  // pulsing toward the highlight
  EXPECT_GT(PanelY(), -300);
  // Touching either joystick ends the hint. The second is used here and the first is checked
  // below, which shows that the handlers are removed from both.
  joysticks[1]->BeginTouch();
  Frames(2, 0.1f);
  EXPECT_FALSE(layer->Hint2) << "the hint is destroyed";
  EXPECT_EQ(graphics[0]->Color(), kBase);
  EXPECT_EQ(graphics[1]->Color(), kBase);
  EXPECT_EQ(joysticks[0]->OnBegin.Count(), 0);
  Load("T02");  // nothing left to show
  EXPECT_EQ(joysticks[0]->OnBegin.Count(), 0);
}

TEST_F(LayerTest, ReloadsStackNoSubscriptionsAndKeepTheFirstBaseColours) {
  Load("T02");
  Frames(2, 0.1f);
  // If the layer took its base colours again at this point, it would keep a half-blended one. The
  // check for kBase after T03 catches that.
  Load("T02");  // the task reloads while the first pulse blends the colours
  Frames(2, 0.1f);
  Load("T02");
  // One handler after three loads: a reload must not subscribe again.
  EXPECT_EQ(joysticks[0]->OnBegin.Count(), 1);
  Frames(2, 0.1f);
  // Another task: the hint hides but stays for a later touch, the colours come back.
  Load("T03");
  EXPECT_FALSE(hint2->ActiveSelf());
  Frames(2, 0.1f);
  EXPECT_EQ(graphics[0]->Color(), kBase);
  EXPECT_EQ(graphics[1]->Color(), kBase);
  // The hint is hidden by now, but its subscription is still there. This touch destroys the hint
  // and removes the handler.
  joysticks[0]->BeginTouch();
  Frames(1);
  EXPECT_FALSE(layer->Hint2);
  EXPECT_EQ(joysticks[0]->OnBegin.Count(), 0);
}

TEST_F(LayerTest, UnsetHintsAndTasksOfNoHintShowNothing) {
  // The task code matches but there is no hint to show, so the panel must not open on its own
  // either.
  layer->Hint2 = nullptr;
  Load("T02");
  EXPECT_FALSE(layer->JoysticksShown());
  layer->Hint2 = hint2;
  layer->SecondHintTaskCode = "";
  Load("");
  EXPECT_FALSE(hint2->ActiveSelf());
  EXPECT_FALSE(layer->JoysticksShown());
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
