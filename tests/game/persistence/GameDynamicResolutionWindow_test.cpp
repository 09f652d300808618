// Dynamic resolution in the scene "Game" (intro's end, main menu, desktop, time attack), in a
// real window: on by default, the screen buffer follows the frame time; the page's toggle
// turns it off, brings back the full size and the resolution and interface-blur rows, whose
// settings then act; what was chosen holds when the scene loads again.
#include <gtest/gtest.h>

#include <memory>

#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/WindowStates.h"
#include "game/persistence/SaveSystem.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
#include "game/ui/menu/MenuScreenTransitions.h"
#include "tests/support/SimulatedGpuTimings.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::SettingsManager;
using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::WindowStates;
using Varnholt::Strideon::UI::MenuScreenTransitions;
using Varnholt::Utils::DynamicResolution;

class GameDynamicResolutionWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
    if (IsSkipped()) return;
    // A GPU twice over the budget at full size, whatever this machine's renderer manages;
    // the factors the controller picks size the window's real buffer.
    gpu.fullMs = 2 * 1000.0 / 60;
    gpu.onResize = [](float w, float h) { engine::Graphics::SetRenderScale(w, h); };
    DynamicResolution::SetTimingSource(std::make_unique<engine::test::SimulatedGpuTimings>(gpu));
  }
  void TearDown() override {
    DynamicResolution::ResetForTests();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    WindowFixture::TearDown();
  }
  // The scene loaded and the main menu's settings screen open, as a player opens it.
  SettingsManager* LoadGame() {
    engine::SceneManager::LoadScene("Game");
    Frames(80);
    auto* transitions = engine::FindObjectOfType<MenuScreenTransitions>(true);
    EXPECT_NE(transitions, nullptr);
    if (!transitions) return nullptr;
    transitions->GoToSettings();
    Frames(80);
    return engine::FindObjectOfType<SettingsManager>(true);
  }
  static bool Shown(engine::GameObject& row) { return row.ActiveSelf(); }
  static engine::GameObject& ResolutionRow(SettingsManager& page) {
    return page.ResolutionSlider.Get()->GetTransform().Parent()->GetGameObject();
  }
  static engine::GameObject& BlurRow(SettingsManager& page) {
    return page.UIBlurToggle.Get()->GetTransform().Parent()->Parent()->GetGameObject();
  }
  static glm::ivec2 Buffer() { return engine::Graphics::ScreenSize(); }

  engine::test::SimulatedGpuTimings::Gpu gpu;
};

TEST_F(GameDynamicResolutionWindowTest, TheToggleScalesTheGameOrGivesItTheChosenResolution) {
  if (IsSkipped()) return;
  SettingsManager* page = LoadGame();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->ResolutionSlider.Get(), nullptr);
  ASSERT_NE(page->DynamicResolutionToggle.Get(), nullptr);

  // On by default, and running: the buffer is well under the window's size.
  EXPECT_TRUE(SettingsManager::Current.DynamicResolution);
  EXPECT_EQ(page->DynamicResolutionDisplay.Get()->GetText(), "Enabled");
  EXPECT_LT(Buffer().x, 480) << "the game's render scale does not follow the frame time";
  EXPECT_FALSE(Shown(ResolutionRow(*page)));
  EXPECT_FALSE(Shown(BlurRow(*page)));

  // Off: the full size the settings ask for at once, and it stays there under the same load.
  page->DynamicResolutionToggle.Get()->Press();
  Frames(60);
  const glm::ivec2 full = Buffer();
  EXPECT_EQ(full, engine::Graphics::InterfaceSize());
  EXPECT_GT(full.x, 480);
  EXPECT_EQ(page->DynamicResolutionDisplay.Get()->GetText(), "Disabled");
  EXPECT_TRUE(Shown(ResolutionRow(*page)));
  EXPECT_TRUE(Shown(BlurRow(*page)));

  // The rows act: the interface blur shows its panels, and a lower resolution takes the
  // screen down once it is applied.
  ASSERT_FALSE(page->BlurObjects.empty());
  page->UIBlurToggle.Get()->Press();
  ASSERT_NE(page->BlurObjects.front().Get(), nullptr);
  EXPECT_TRUE(page->BlurObjects.front().Get()->ActiveSelf());
  page->ResolutionSlider.Get()->SetValue(0.5f);
  engine::Transform* apply = ResolutionRow(*page).GetTransform().Find("Apply");
  ASSERT_NE(apply, nullptr);
  ASSERT_NE(apply->GetGameObject().GetComponent<engine::ui::Button>(), nullptr);
  apply->GetGameObject().GetComponent<engine::ui::Button>()->Press();
  Frames(30);
  EXPECT_NEAR(Buffer().x, full.x / 2, 1);
  EXPECT_NEAR(Buffer().y, full.y / 2, 1);
  engine::Preferences::Save();

  // All of it holds when the scene loads again.
  page = LoadGame();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(SettingsManager::Current.DynamicResolution);
  EXPECT_FALSE(DynamicResolution::IsEnabled());
  EXPECT_NEAR(Buffer().x, full.x / 2, 1);
  EXPECT_NEAR(Buffer().y, full.y / 2, 1);
  EXPECT_TRUE(Shown(ResolutionRow(*page)));
  EXPECT_TRUE(page->BlurObjects.front().Get()->ActiveSelf());

  // On again: the screen's native size, scaled by the load once more.
  page->DynamicResolutionToggle.Get()->Press();
  Frames(60);
  EXPECT_LT(Buffer().x, 480);
  EXPECT_FALSE(Shown(ResolutionRow(*page)));
  EXPECT_FALSE(page->BlurObjects.front().Get()->ActiveSelf());
}

// On the desktop the simulation is drawn into a picture of its own, which follows the
// screen buffer as the load lowers and raises it (entered while the buffer was small, it
// stayed that small for good).
TEST_F(GameDynamicResolutionWindowTest, TheDesktopsSimulationPictureFollowsTheRenderScale) {
  if (IsSkipped()) return;
  GameScreenManager::ResetForTests();
  WindowStates layout = WindowStates::Default();
  layout.FullScreen = false;
  layout.Playing = false;
  Varnholt::Strideon::IO::SaveSystem::NewSave("DYNRES01");
  Varnholt::Strideon::IO::SaveSystem::SetString(WindowStates::kSlotKey, WindowStates::ToText(layout));
  engine::SceneManager::LoadScene("Game");
  Frames(80);
  auto* transitions = GameSceneTransitionManager::Instance();
  ASSERT_NE(transitions, nullptr);
  transitions->FadeDuration = 0;
  transitions->StartGameFromMenu(0);
  Frames(60);
  auto* screen = engine::FindObjectOfType<GameScreenManager>();
  ASSERT_TRUE(screen && screen->Entered());
  ASSERT_NE(screen->SimTexture, nullptr);
  ASSERT_EQ(screen->SimCamera->TargetTexture, screen->SimTexture);
  const glm::ivec2 low = Buffer();
  EXPECT_LT(low.x, 480);
  EXPECT_EQ(glm::ivec2(screen->SimTexture->Width(), screen->SimTexture->Height()), low);

  // A light load: the buffer grows, and the picture with it.
  gpu.fullMs = 1;
  Frames(240);
  EXPECT_GT(Buffer().x, low.x + 40);
  EXPECT_EQ(glm::ivec2(screen->SimTexture->Width(), screen->SimTexture->Height()), Buffer());
  EXPECT_EQ(screen->SimCamera->TargetTexture, screen->SimTexture);
  GameScreenManager::ResetForTests();
}

}  // namespace
