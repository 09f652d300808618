// Frame-rate label, spinner, version label, size-change detector and world-canvas scaler.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/platform/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/Version.h"
#include "game/puppet/EffectRenderer.h"
#include "game/ui/widgets/FPSCounter.h"
#include "game/ui/widgets/GrabVersionInfo.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/widgets/RectDimensionsChangeDetector.h"
#include "game/ui/widgets/WorldCanvasScaler.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon {
namespace {

using engine::ui::RectTransform;
using engine::ui::Text;

// Checks five small widgets, each built on a bare object and driven by the fake clock, by enabling
// and disabling, or by an event raised by hand. The results are read back from the label, image or
// rectangle the widget writes to. Time scale and screen are shared by the whole process, so a test
// that replaces one of them for its own purpose puts it back. Where a widget does its work on
// enable, its object is switched off until the references are set.
class SmallWidgetsTest : public engine::test::EngineFixture {
 protected:
  Text* Label() { return RectTransform::Create("Label").GetGameObject().AddComponent<Text>(); }
};

// 1 / 0.0168 = 59.52 rounds up to 60 and 59.49 rounds down to 59. A frame of length 0 has no rate,
// so the label keeps the text of the case before it, which is why that case must come last.
TEST_F(SmallWidgetsTest, FrameRateTextIsTheRoundedRateOfTheLastFrame) {
  struct Case {
    float dt;
    const char* text;
  };
  auto* fps = engine::GameObject::Create("Fps")->AddComponent<Resources::Scripts::FPSCounter>();
  fps->Text = Label();
  for (Case c : {Case{1.0f / 60.0f, "60 FPS"}, Case{0.0168f, "60 FPS"}, Case{1.0f / 59.49f, "59 FPS"},
                 Case{0.5f, "2 FPS"}, Case{0.0f, "2 FPS"}}) {
    Frames(1, c.dt);
    // The label is refreshed by this call and not by the frame alone, so it comes after the frame
    // whose length it should show.
    fps->ClockUpdate();
    EXPECT_EQ(fps->Text->GetText(), c.text) << c.dt;
  }
}

// The expected numbers follow fill = (1 + cos(t/2)) / 2 and speed = 90 + 90 sin(t/2) degrees per
// second, with t in unscaled seconds. At t = pi that is a fill of 0.5 and a speed of 180. The time
// scale multiplies the turn but leaves the fill and the phase alone, so at scale 0 the spinner
// stands still while its fill goes on.
TEST_F(SmallWidgetsTest, SpinnerFillAndTurnFollowRealTime) {
  struct Case {
    double at;
    float fill, degreesPerSecond;
  };
  auto& rt = RectTransform::Create("Spinner");
  auto* img = rt.GetGameObject().AddComponent<engine::ui::Image>();
  auto* s = rt.GetGameObject().AddComponent<Snippets::LoadingIndicator>();
  s->Fill = img;
  const double pi = std::numbers::pi;
  for (float scale : {1.0f, 0.5f, 0.0f}) {
    engine::Time::SetTimeScale(scale);
    for (Case c : {Case{0, 1, 90}, Case{pi, 0.5f, 180}, Case{2 * pi, 0, 90}, Case{3 * pi, 0.5f, 0}}) {
      // Run up to the moment, then one short frame there.
      double now = engine::Time::UnscaledTime();
      // The clock only runs forward, so the second and third passes look at the same phases one
      // and two full periods of 4 pi later.
      double target = c.at + (scale == 1.0f ? 0 : scale == 0.5f ? 4 * pi : 8 * pi);
      while (now + 0.05 < target) {
        Frames(1, 0.05f);
        now = engine::Time::UnscaledTime();
      }
      // Covers the rest of the way, less than one 0.05 s step, and skips a remainder that is only
      // rounding.
      if (target - now > 1e-6) Frames(1, static_cast<float>(target - now));
      engine::Quat q0 = rt.LocalRotation();
      Frames(1, 1e-3f);
      // The angle of the rotation from before to after the short frame. Over 1 ms the speed hardly
      // changes, so dividing by the frame length gives the speed at that moment. The angle has no
      // sign, so the direction of the turn is not checked.
      float turned = glm::degrees(glm::angle(rt.LocalRotation() * glm::inverse(q0)));
      EXPECT_NEAR(img->FillAmount(), c.fill, 2e-3f) << c.at << " scale " << scale;
      EXPECT_NEAR(turned / 1e-3f, c.degreesPerSecond * scale, 1.0f) << c.at << " scale " << scale;
    }
  }
  // The scale outlives the fixture's objects, so it is set back for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(SmallWidgetsTest, TheVersionLabelIsWrittenOnEachEnable) {
  auto* go = engine::GameObject::Create("Version");
  go->SetActive(false);
  auto* v = go->AddComponent<Snippets::GrabVersionInfo>();
  v->Text = Label();
  go->SetActive(true);
  EXPECT_EQ(v->Text->GetText(), GameVersion());
  // A text that differs from the version shows that the second enable writes again.
  v->Text->SetText("changed");
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_EQ(v->Text->GetText(), GameVersion());
}

TEST_F(SmallWidgetsTest, TheDetectorRaisesOncePerChangeInSubscriptionOrder) {
  auto& rt = RectTransform::Create("Screen");
  auto* d = rt.GetGameObject().AddComponent<Snippets::RectDimensionsChangeDetector>();
  std::vector<int> calls;
  d->OnDimensionsChanged.Add(engine::HandlerKey::Tagged(this, &calls), [&] { calls.push_back(1); });
  // The same two pointers in the other order give a second key, so both handlers stay subscribed
  // side by side.
  d->OnDimensionsChanged.Add(engine::HandlerKey::Tagged(&calls, this), [&] { calls.push_back(2); });
  rt.SetSizeDelta({100, 50});
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  rt.SetSizeDelta({100, 50});
  EXPECT_EQ(calls.size(), 2u) << "no change, no raise";
  rt.SetSizeDelta({100, 60});
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 1, 2}));
}

TEST_F(SmallWidgetsTest, TheScalerMatchesTheScreensAspectAndFollowsTheRenderTargetsWhileEnabled) {
  auto& target = RectTransform::Create("World canvas");
  auto* go = engine::GameObject::Create("Scaler");
  go->SetActive(false);
  auto* s = go->AddComponent<UI::WorldCanvasScaler>();
  s->Rect = &target;
  engine::Screen::SetHeadlessSize(1600, 900);
  go->SetActive(true);
  // The height is 600 and the width follows the screen: 600 * 1600 / 900 = 1066.667, and after the
  // turn to portrait 600 * 900 / 1600 = 337.5.
  EXPECT_NEAR(target.SizeDelta().x, 1066.667f, 0.01f);
  EXPECT_FLOAT_EQ(target.SizeDelta().y, 600.0f);
  engine::Screen::SetHeadlessSize(900, 1600);
  Resources::Scripts::EffectRenderer::OnRenderTextureReady.Raise();
  EXPECT_FLOAT_EQ(target.SizeDelta().x, 337.5f);
  go->SetActive(false);
  engine::Screen::SetHeadlessSize(1600, 900);
  // A scaler still subscribed would go back to 1066.667 here.
  Resources::Scripts::EffectRenderer::OnRenderTextureReady.Raise();
  EXPECT_FLOAT_EQ(target.SizeDelta().x, 337.5f) << "a disabled scaler keeps its size";
}

TEST_F(SmallWidgetsTest, ANegativeYSizeIsALoadErrorNamingTheComponent) {
  auto* s = engine::GameObject::Create("Scaler")->AddComponent<UI::WorldCanvasScaler>();
  engine::Json node = {{"YSize", -5}};
  engine::FieldVisitor v(node, true, nullptr, "Gallery.json: Scaler");
  try {
    s->Visit(v);
    // Reached only if loading accepts the value; FAIL also returns from the test.
    FAIL() << "no error";
  } catch (const engine::Error& e) {
    EXPECT_NE(std::string(e.what()).find("WorldCanvasScaler"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("-5"), std::string::npos) << e.what();
  }
}

// A window minimised to nothing reports a height of 0.
struct FlatScreen : engine::IScreenBackend {
  int Width() const override { return 900; }
  // The scaler's ratio would be 900 / 0 with this height, which is no usable width.
  int Height() const override { return 0; }
  bool FullScreen() const override { return false; }
  void SetResolution(int, int, bool) override {}
  void SetKeepAwake(bool) override {}
};

TEST_F(SmallWidgetsTest, AZeroScreenHeightKeepsTheScalersSize) {
  auto& target = RectTransform::Create("World canvas");
  target.SetSizeDelta({500, 300});
  auto* go = engine::GameObject::Create("Scaler");
  go->SetActive(false);
  go->AddComponent<UI::WorldCanvasScaler>()->Rect = &target;
  // Put in place before the object is enabled, because enabling is what makes the scaler read the
  // screen.
  engine::Screen::SetBackend(std::make_unique<FlatScreen>());
  go->SetActive(true);
  // Takes the flat screen out again before the check, so it does not stay behind for other tests.
  engine::Screen::SetBackend(nullptr);
  EXPECT_EQ(target.SizeDelta(), engine::Vec2(500, 300));
}

}  // namespace
}  // namespace Varnholt::Strideon
