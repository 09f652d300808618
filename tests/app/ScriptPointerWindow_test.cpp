// A script's mouse and fingers in a real window whose screen buffer is drawn at a render
// scale well below 1 (dynamic resolution near its floor on a slow renderer): the script's
// points name pixels of the 1280 x 720 screen stretched over the window, and a click or a
// tap there must reach the button drawn under that point, as a real pointer's does.
#include <gtest/gtest.h>

#include <string>

#include "app/InputScript.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace {

using engine::ui::Button;
using engine::ui::RectTransform;
using strideon::app::InputScript;

class ScriptPointerWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // Half the script's screen, so that a point must be stretched as well as scaled.
    OpenWindow(640, 360);
    if (IsSkipped()) return;
    // A windowed engine's input, as the game's own run sets it up: the SDL pump on the window.
    engine::InputSystem::Get().Reset();
    engine::Engine::Get().SetHeadless(false);
    engine::InputFrameSystem::Ensure();
    ASSERT_NE(engine::InputFrameSystem::Pump(), nullptr);
    engine::InputFrameSystem::Pump()->SetWindow(engine::GraphicsWindow::Get()->Handle());
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    RectTransform& canvas = RectTransform::Create("Canvas");
    canvas.GetGameObject().AddComponent<engine::ui::Canvas>();
    // Two buttons, each a fifth of the screen: one in the upper right, one in the lower left.
    target = &AddButton(canvas, "Target", {0.6f, 0.6f}, {0.8f, 0.8f});
    other = &AddButton(canvas, "Other", {0.1f, 0.1f}, {0.3f, 0.3f});
    target->OnClick.AddListener(engine::HandlerKey::Tagged(this, target), [this] { ++targetClicks; });
    other->OnClick.AddListener(engine::HandlerKey::Tagged(this, other), [this] { ++otherClicks; });
  }

  void TearDown() override {
    engine::Engine::Get().SetHeadless(true);
    WindowFixture::TearDown();
  }

  static Button& AddButton(RectTransform& canvas, const char* name, engine::Vec2 min, engine::Vec2 max) {
    RectTransform& rt = RectTransform::Create(name, &canvas);
    rt.SetAnchors(min, max, false);
    rt.SetSizeDelta({0, 0});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    return *rt.GetGameObject().AddComponent<Button>();
  }

  // Plays the script frame by frame (a frame is 1/60 s of its time) for `seconds`.
  void Play(const std::string& text, double seconds) {
    InputScript script = InputScript::Parse(text, "pointer.txt");
    script.Install();
    for (int frame = 0; frame * (1.0 / 60) <= seconds; ++frame) {
      script.QueueDue(frame * (1.0 / 60));
      Frames(1);
    }
  }

  Button* target = nullptr;
  Button* other = nullptr;
  int targetClicks = 0;
  int otherClicks = 0;
};

TEST_F(ScriptPointerWindowTest, AClickAndATapHitTheButtonDrawnUnderTheScriptsPoint) {
  if (IsSkipped()) return;
  engine::Graphics::SetRenderScale(0.2f, 0.2f);
  Frames(2);
  ASSERT_EQ(engine::Graphics::ScreenSize(), glm::ivec2(128, 72)) << "the buffer is not drawn at the low scale";

  struct Case {
    const char* what;
    const char* script;
    int target, other;
  } cases[] = {
      // The target's middle in the script's 1280 x 720 screen is (896, 504), the other's (256, 144).
      {"a click on the target", "0.0 <Mouse>/position 896,504\n0.1 <Mouse>/leftButton 1\n0.2 <Mouse>/leftButton 0\n",
       1, 0},
      {"a click on the other", "0.0 <Mouse>/position 256,144\n0.1 <Mouse>/leftButton 1\n0.2 <Mouse>/leftButton 0\n",
       0, 1},
      {"a tap on the target", "0.0 touch 1 896,504\n0.1 touch 1 up\n", 1, 0},
      {"a tap on the other", "0.0 touch 2 256,144\n0.1 touch 2 up\n", 0, 1},
      // Clear of both (the screen's middle): nothing.
      {"a click between them", "0.0 <Mouse>/position 640,360\n0.1 <Mouse>/leftButton 1\n0.2 <Mouse>/leftButton 0\n",
       0, 0},
  };
  for (const Case& c : cases) {
    targetClicks = otherClicks = 0;
    Play(c.script, 0.4);
    EXPECT_EQ(targetClicks, c.target) << c.what;
    EXPECT_EQ(otherClicks, c.other) << c.what;
  }
}

TEST_F(ScriptPointerWindowTest, AClickLandsWhereThePointerIsDrawnWhenTheScaleChangedSinceItMoved) {
  if (IsSkipped()) return;
  // The pointer is put on the target at full scale; the scale falls before the press and
  // the release, as dynamic resolution lowers it under load.
  InputScript script = InputScript::Parse(
      "0.0 <Mouse>/position 896,504\n0.0 touch 1 896,504\n0.5 <Mouse>/leftButton 1\n0.6 <Mouse>/leftButton 0\n"
      "0.6 touch 1 up\n",
      "pointer.txt");
  script.Install();
  for (int frame = 0; frame <= 48; ++frame) {
    if (frame == 12) engine::Graphics::SetRenderScale(0.25f, 0.25f);
    script.QueueDue(frame * (1.0 / 60));
    Frames(1);
  }
  // The finger went down at full scale, so only its lift is mapped anew: the tap counts
  // when both ends lie on the target.
  EXPECT_EQ(targetClicks, 2);
  EXPECT_EQ(otherClicks, 0);
}

}  // namespace
