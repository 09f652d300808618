// The settings page of the main menu (scene "Game"): its clip buttons reach the recorder,
// as the page's do on its test scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "game/persistence/ActivityPlugin.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/ClipButtons.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using Varnholt::Strideon::Resources::Scripts::AndroidUtils;
using Varnholt::Strideon::Resources::Scripts::ClipButtons;
using Varnholt::Strideon::Resources::Scripts::IActivityPlugin;

// Records the recorder calls; every permission is granted.
struct RecorderLog final : IActivityPlugin {
  // Keeps a reference to the fixture's vector, not a copy, so the test can read the calls after
  // ownership of this object has passed to AndroidUtils. The vector must outlive the plugin.
  explicit RecorderLog(std::vector<std::string>& calls) : calls(calls) {}
  void SetupVideo(int, int, int, int) override {}
  void SetCallback(const std::string&, const std::string&) override {}
  void SetFileName(const std::string&) override {}
  // Just prepare, start and stop leave an entry. The other calls stay silent, so setup work around
  // a recording cannot upset the exact comparison at the end of the test.
  void PrepareRecorder() override { calls.push_back("prepare"); }
  void StartRecording() override { calls.push_back("start"); }
  void StopRecording() override { calls.push_back("stop"); }
  void CleanUpRecorder() override {}
  bool HasPermission(const std::string&) override { return true; }
  void RequestPermission(const std::string&) override {}
  void RefreshGallery(const std::string&) override {}
  void OpenGallery() override {}
  std::vector<std::string>& calls;
};

class MenuClipButtons : public engine::test::GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    // Clears whatever an earlier test left before the recorder goes in. This happens ahead of
    // LoadGame, so the scene finds the plugin already in place.
    AndroidUtils::ResetForTests();
    AndroidUtils::SetPlugin(std::make_unique<RecorderLog>(calls));
  }
  void TearDown() override {
    AndroidUtils::ResetForTests();
    GameSceneFixture::TearDown();
  }
  std::vector<std::string> calls;
};

TEST_F(MenuClipButtons, PrepareStartAndStopReachTheRecorder) {
  LoadGame();
  auto pages = engine::FindObjectsOfType<ClipButtons>(true);
  ASSERT_EQ(pages.size(), 1u) << "the menu's settings page and its clip buttons";
  ClipButtons* clips = pages[0];
  // Opened as a player does, by the main screen's Settings button.
  engine::ui::Button* settings = nullptr;
  // The loop does not stop at a match, so with several buttons of this name the last one found is
  // used.
  for (auto* b : engine::FindObjectsOfType<engine::ui::Button>())
    if (b->GetGameObject().Name() == "Settings") settings = b;
  ASSERT_NE(settings, nullptr);
  settings->OnClick.Invoke();
  Frames(60);
  // The clip buttons are invoked directly below, without a pointer event, so this check is what
  // ties them to a page the player could really see and press.
  ASSERT_TRUE(clips->IsActiveAndEnabled());
  // The order of this list is the order expected in the log.
  for (engine::ui::Button* b : {clips->Prepare.Get(), clips->Record.Get(), clips->Stop.Get()}) {
    ASSERT_NE(b, nullptr);
    b->OnClick.Invoke();
  }
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "start", "stop"}))
      << "the menu's clip buttons do nothing without the device bridge in the scene";
}

}  // namespace
