// The settings page's authored files are what the authoring command makes, and the test
// scene's page works as loaded from its file.
#include <gtest/gtest.h>

#include "engine/platform/DisplayModes.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
#include "game/persistence/authoring/SettingsAuthoring.h"
#include "tests/support/EngineFixture.h"

namespace settings_content_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::SettingsManager;

// These tests read the project's real assets, so besides the page they touch the clock, the screen
// and the graphics settings, all of which hold static state.
class SettingsContent : public engine::test::EngineFixture {
 protected:
  // The base fixture is torn down first, and only then is the static state put back, so nothing
  // set by one test carries over into the next.
  void TearDown() override {
    EngineFixture::TearDown();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    Varnholt::Utils::DynamicResolution::ResetForTests();
    SettingsManager::ResetForTests();
    engine::Screen::Reset();
    engine::Graphics::Reset();
  }
};

TEST_F(SettingsContent, TheTemplateAndTheTestSceneAreUpToDate) {
  using namespace Varnholt::Strideon::Authoring;
  // The authoring functions return text without the final newline that the files carry, so one is
  // added before the exact comparison.
  EXPECT_EQ(AuthorSettingsPageTemplate() + "\n", engine::Assets::ReadText(engine::Assets::TemplatePath("SettingsPage")))
      << "run build/author_game and commit its output";
  EXPECT_EQ(AuthorSettingsTestScene(engine::Assets::Path("puppet/Puppet.skeleton.json")) + "\n",
            engine::Assets::ReadText(engine::Assets::ScenePath("SettingsTest")))
      << "run build/author_game and commit its output";
}

TEST_F(SettingsContent, TheTestScenesPageLoadsAppliesAndDrivesTheGhost) {
  engine::SceneManager::LoadScene("SettingsTest");
  Frames(3);
  auto* page = engine::FindObjectOfType<SettingsManager>();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->GhostRenderers.empty());
  EXPECT_NE(Varnholt::Strideon::Resources::Scripts::AndroidUtils::Instance(), nullptr);
  EXPECT_EQ(Varnholt::Strideon::Resources::Scripts::AndroidUtils::Instance()->GetGameObject().Name(), "AndroidUtils");
  // Headless: no GPU timings, so no dynamic resolution and the 360-line first run.
  EXPECT_FALSE(Varnholt::Utils::DynamicResolution::IsSupportedOnPlatform());
  EXPECT_EQ(page->ResolutionDisplay->GetText(), "640x360");
  EXPECT_EQ(page->VolumeDisplay->GetText(), "100%");
  EXPECT_EQ(page->GhostOpacityDisplay->GetText(), "40%");
  // No frame runs between this call and the checks below, so the slider must call the page's
  // handler at once. Full opacity gives a bias of -0.2 on each ghost.
  page->GhostOpacitySlider->SetValue(1.0f);
  for (const auto& r : page->GhostRenderers) {
    ASSERT_NE(r.Get(), nullptr);
    EXPECT_NEAR(r->SharedMaterial()->GetFloat("_FresnelBias", 99), -0.2f, 1e-6);
  }
  EXPECT_EQ(page->GhostOpacityDisplay->GetText(), "100%");

  // The resolution waits for its Apply button.
  page->ResolutionSlider->SetValue(0.5f);
  // The text already shows the chosen size, 0.5 of 1920x1080, while the screen keeps its 360 lines
  // until the click below.
  EXPECT_EQ(page->ResolutionDisplay->GetText(), "960x540");
  EXPECT_EQ(engine::Screen::Height(), 360);
  engine::ui::Button* apply = nullptr;
  // The loop keeps the last button found under the slider's row. A button added after Apply in
  // that row would be clicked in its place.
  for (auto* b : page->ResolutionSlider->GetTransform().Parent()->GetGameObject().GetComponentsInChildren<engine::ui::Button>())
    apply = b;
  ASSERT_NE(apply, nullptr);
  apply->OnClick.Invoke();
  EXPECT_EQ(engine::Screen::Width(), 960);
  EXPECT_EQ(engine::Screen::Height(), 540);
}

}  // namespace
}  // namespace settings_content_test
