#include <gtest/gtest.h>

#include "game/modes/GameSceneTransitionManager.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/platform/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/Clock.h"
#include "game/core/InitScene.h"
#include "game/core/IntroVideo.h"
#include "game/core/MainThreadDispatcher.h"
#include "tests/support/EngineFixture.h"

namespace {

using Varnholt::Strideon::Resources::Scripts::InitScene;
using Varnholt::Strideon::Systems::AudioManager;
using Varnholt::Strideon::Systems::Clock;
using engine::Screen;

class InitSceneTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Clock::ResetForTests();
    Varnholt::Utils::MainThreadDispatcher::ClearForTests();
    Screen::Reset();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Clock::ResetForTests();
    Varnholt::Utils::MainThreadDispatcher::ClearForTests();
    Screen::Reset();
  }
  // Frames of 1/60 s until `done` holds (at most `limit`); while a scene is
  // read on its worker thread the loop gives it a moment.
  bool RunUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      if (engine::SceneManager::HasPendingLoads()) std::this_thread::sleep_for(std::chrono::microseconds(200));
      Frames(1);
    }
    return done();
  }
  static int CountNamed(const std::string& name) {
    int n = 0;
    for (auto& go : engine::SceneManager::AllObjects())
      if (go->Alive() && go->Name() == name) ++n;
    return n;
  }
  static std::string ActiveSceneName() {
    auto* s = engine::SceneManager::ActiveScene();
    return s ? s->Name() : "";
  }
};

TEST_F(InitSceneTest, ResolutionIsLimitedTo720Lines) {
  struct Case {
    int w, h;
    int expectW, expectH;
    bool fullScreen;  // the mode afterwards
  };
  const Case cases[] = {
      {2400, 1080, 1600, 720, true},
      {1600, 721, 1597, 720, true},
      {1280, 720, 1280, 720, false},  // kept, mode untouched
      {2560, 1440, 1280, 720, true},
      {800, 480, 800, 480, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(InitScene::LimitTo720Lines(c.w, c.h), glm::ivec2(c.expectW, c.expectH));
    Screen::Reset();
    Screen::SetHeadlessSize(c.w, c.h, false);
    auto* go = engine::GameObject::Create("Start");
    auto* init = go->AddComponent<InitScene>();
    init->SceneToLoad = "Game";
    init->OnStart();
    EXPECT_EQ(Screen::Width(), c.expectW);
    EXPECT_EQ(Screen::Height(), c.expectH);
    EXPECT_EQ(Screen::FullScreen(), c.fullScreen);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
    EXPECT_NE(init->LoadOperation(), nullptr);
    engine::DestroyImmediate(go);
  }
}

TEST_F(InitSceneTest, ProgressTextIsAWholePercentage) {
  struct Case {
    float progress;
    const char* text;
  };
  const Case cases[] = {{0.0f, "Loading... 0%"},   {0.9f, "Loading... 90%"}, {1.0f, "Loading... 100%"},
                        {0.5f, "Loading... 50%"},  {0.125f, "Loading... 13%"}, {0.004f, "Loading... 0%"}};
  for (const auto& c : cases) EXPECT_EQ(InitScene::ProgressText(c.progress), c.text) << c.progress;
}

// The text follows the load only while the clock runs, and only once the load exists.
TEST_F(InitSceneTest, ProgressShowsWhileTheClockRuns) {
  auto* go = engine::GameObject::Create("Start");
  // The label outlives the start scene: a quick load may finish within the frame.
  auto* labelObject = engine::GameObject::Create("Label");
  engine::DontDestroyOnLoad(labelObject);
  auto* label = labelObject->AddComponent<engine::ui::Text>();
  label->SetText("untouched");
  auto* init = go->AddComponent<InitScene>();
  init->LoadingText = label;
  init->SceneToLoad = "Game";
  Clock::Init();
  Frames(3);
  EXPECT_EQ(label->GetText(), "untouched") << "no load yet";
  Clock::RunUpdate = false;
  init->OnStart();
  Frames(1);
  EXPECT_EQ(label->GetText(), "untouched") << "the clock is paused";
  Clock::RunUpdate = true;
  auto op = init->LoadOperation();
  Frames(1);
  EXPECT_EQ(label->GetText().rfind("Loading... ", 0), 0u) << label->GetText();
  // The loader's worker moves on after the frame: the line shows a progress the load
  // has had, never one ahead of it.
  const float now = op->Progress();
  bool seen = false;
  for (int p = 0; p <= 100 && !seen; ++p)
    seen = label->GetText() == InitScene::ProgressText(p / 100.0f) && p / 100.0f <= now + 0.005f;
  EXPECT_TRUE(seen) << label->GetText() << " at progress " << now;
}

// The game's own scenes: Start limits the screen and loads Intro, which plays
// the intro video to its end and loads Game; the audio manager of the start
// scene serves the whole run.
TEST_F(InitSceneTest, StartLeadsThroughTheIntroToGame) {
  Screen::SetHeadlessSize(2400, 1080);
  engine::SceneManager::LoadScene("Start");
  EXPECT_EQ(Screen::Width(), 1600);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_TRUE(Screen::FullScreen());
  EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);

  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "Intro"; }, 600));
  auto* intro = engine::FindObjectOfType<Varnholt::Strideon::Snippets::IntroVideo>();
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->Player);
  EXPECT_TRUE(intro->Player->IsPlaying());
  EXPECT_FALSE(engine::Preferences::HasKey("introSeen"));

  // The video decodes on its own thread: frames of a busy, sanitised build can outrun it, so
  // the wait allows far more frames than the 20 s of video need.
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "Game"; }, 60 * 120));
  EXPECT_EQ(engine::Preferences::GetInt("introSeen"), 1);
  EXPECT_TRUE(RunUntil([] { return Clock::RunUpdate; }, 10));
  EXPECT_EQ(CountNamed("Clock"), 1);
  EXPECT_EQ(CountNamed("SceneHandler"), 1);
  EXPECT_EQ(CountNamed("AudioManager"), 1);
  ASSERT_NE(AudioManager::Instance(), nullptr);
  AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, 0.95f);
  AudioManager::PlayAudioEffect("Select", false, true, 0.2f, 0.7f);
}

// A second start skips the video: Intro loads Game in its first frame.
TEST_F(InitSceneTest, LaterStartsGoStraightToGame) {
  engine::Preferences::SetInt("introSeen", 1);
  engine::SceneManager::LoadScene("Start");
  // Game is read on a worker while frames go on: a sanitised build reads it in many more frames.
  ASSERT_TRUE(RunUntil([] { return ActiveSceneName() == "Game"; }, 60 * 60));
  EXPECT_EQ(CountNamed("Clock"), 1);
  EXPECT_EQ(CountNamed("AudioManager"), 1);
  // Game starts at its menu; its simulation holds a run of the puppet, standing on its floor.
  Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
  Frames(100, 0.02f);
  auto* character = engine::FindObjectOfType<Varnholt::Strideon::Gameplay::Character>();
  ASSERT_NE(character, nullptr);
  EXPECT_GT(character->BodyParts->GetBodyPart("Hips")->BodyPosition().y, 1.4f);
}

}  // namespace
