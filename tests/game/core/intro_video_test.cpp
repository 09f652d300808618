#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/input/Input.h"
#include "engine/prefs/Preferences.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"
#include "game/core/IntroVideo.h"
#include "tests/support/EngineFixture.h"

namespace {

using Varnholt::Strideon::Snippets::IntroVideo;
using engine::InputSystem;

// Polls input at the start of each frame, as the windowed runtime does.
class InputPoll final : public engine::ISystem {
 public:
  void BeginFrame() override { InputSystem::Get().Update(); }
};

enum class Skip { None, Escape, Space, GamepadStart, GamepadSouth, MouseLeft, TouchHeld, EscapeAndMouse };

const char* Describe(Skip s) {
  switch (s) {
    case Skip::None: return "no input";
    case Skip::Escape: return "Escape";
    case Skip::Space: return "Space";
    case Skip::GamepadStart: return "gamepad Start";
    case Skip::GamepadSouth: return "gamepad South";
    case Skip::MouseLeft: return "mouse left button";
    case Skip::TouchHeld: return "finger on the screen";
    case Skip::EscapeAndMouse: return "Escape and a mouse click";
  }
  return "?";
}

// A fresh engine with a keyboard, mouse, gamepad and touchscreen, and an intro
// object (video player, IntroVideo, the "Loading" object it shows) on the
// headless video stand-in. Frames are 1/8 s so that 13.0 s is reached exactly.
class IntroVideoTest : public engine::test::EngineFixture {
 protected:
  static constexpr float kDt = 0.125f;

  void SetUp() override {
    EngineFixture::SetUp();
    InputSystem& in = InputSystem::Get();
    in.Reset();
    keyboard = &in.AddDevice<engine::Keyboard>();
    mouse = &in.AddDevice<engine::Mouse>();
    pad = &in.AddDevice<engine::Gamepad>();
    touch = &in.AddDevice<engine::Touchscreen>();
    engine::Engine::Get().AddSystem(&poll);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    InputSystem::Get().Reset();
  }

  IntroVideo* MakeIntro(const std::string& url = "video/intro.webm") {
    loading = engine::GameObject::Create("Loading");
    loading->SetActive(false);
    auto* go = engine::GameObject::Create("Intro");
    go->SetActive(false);
    player = go->AddComponent<engine::VideoPlayer>();
    player->SetUrl(url);
    intro = go->AddComponent<IntroVideo>();
    intro->Player = player;
    intro->Loading = loading;
    go->SetActive(true);  // the creation hook runs here
    return intro;
  }

  void Set(engine::InputDevice& d, const char* control, float v) {
    auto s = d.CopyState();
    s[d[control].Slot()] = engine::Vec2(v, 0.0f);
    InputSystem::Get().QueueStateEvent(d, s);
  }
  // Queues the press (or, for a touch, the finger down) for the next frame.
  void Press(Skip s) {
    switch (s) {
      case Skip::None: break;
      case Skip::Escape: Set(*keyboard, "escape", 1.0f); break;
      case Skip::Space: Set(*keyboard, "space", 1.0f); break;
      case Skip::GamepadStart: Set(*pad, "start", 1.0f); break;
      case Skip::GamepadSouth: Set(*pad, "buttonSouth", 1.0f); break;
      case Skip::MouseLeft: Set(*mouse, "leftButton", 1.0f); break;
      case Skip::TouchHeld: {
        auto st = touch->CopyState();
        touch->WriteBegin(st, 1, {10.0f, 10.0f});
        InputSystem::Get().QueueStateEvent(*touch, st);
        break;
      }
      case Skip::EscapeAndMouse:
        Press(Skip::Escape);
        Press(Skip::MouseLeft);
        break;
    }
  }
  void Release(Skip s) {
    switch (s) {
      case Skip::Escape: Set(*keyboard, "escape", 0.0f); break;
      case Skip::Space: Set(*keyboard, "space", 0.0f); break;
      case Skip::GamepadStart: Set(*pad, "start", 0.0f); break;
      case Skip::GamepadSouth: Set(*pad, "buttonSouth", 0.0f); break;
      case Skip::MouseLeft: Set(*mouse, "leftButton", 0.0f); break;
      case Skip::EscapeAndMouse:
        Release(Skip::Escape);
        Release(Skip::MouseLeft);
        break;
      default: break;  // a finger stays down
    }
  }
  // Frames until the video has played `seconds`.
  void PlayTo(double seconds) {
    while (player->Time() + 1e-9 < seconds) Frames(1, kDt);
  }
  bool LoadStarted() const { return intro->LoadOperation() != nullptr; }
  static bool IntroSeen() { return engine::Preferences::GetInt(IntroVideo::kIntroSeen, 0) != 0; }

  InputPoll poll;
  engine::Keyboard* keyboard = nullptr;
  engine::Mouse* mouse = nullptr;
  engine::Gamepad* pad = nullptr;
  engine::Touchscreen* touch = nullptr;
  engine::GameObject* loading = nullptr;
  engine::VideoPlayer* player = nullptr;
  IntroVideo* intro = nullptr;
};

TEST_F(IntroVideoTest, FirstStartPlaysTheVideoWithoutLoading) {
  MakeIntro();
  EXPECT_TRUE(player->IsPlaying());
  Frames(8, kDt);
  EXPECT_NEAR(player->Time(), 1.0, 1e-9);
  EXPECT_FALSE(LoadStarted());
  EXPECT_FALSE(loading->ActiveSelf());
  EXPECT_FALSE(IntroSeen());
}

TEST_F(IntroVideoTest, IntroSeenLoadsGameAtOnceAndNeverPlays) {
  engine::Preferences::SetInt(IntroVideo::kIntroSeen, 1);
  MakeIntro();
  EXPECT_TRUE(LoadStarted());
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_FALSE(player->IsPlaying());
  engine::Ref<engine::VideoPlayer> ref(player);
  Frames(1, kDt);
  if (ref) {  // unless Game has replaced the intro already
    EXPECT_EQ(ref->Time(), 0.0);
  }
}

// Waits (a bounded time) for the load to finish; the file is read on a worker thread.
void FinishLoad(engine::test::EngineFixture&, const std::shared_ptr<engine::AsyncOperation>& op,
                const std::function<void()>& frame) {
  for (int i = 0; i < 2000 && !op->IsDone(); ++i) {
    frame();
    if (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

TEST_F(IntroVideoTest, VideoEndLoadsGame) {
  MakeIntro();
  PlayTo(player->Length() - 0.5);
  EXPECT_FALSE(LoadStarted());
  // One frame at a time: once the load has begun, the next frames may replace
  // the intro's scene.
  for (int i = 0; i < 8 && !LoadStarted(); ++i) Frames(1, kDt);
  ASSERT_TRUE(LoadStarted());
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_TRUE(IntroSeen());
  auto op = intro->LoadOperation();
  FinishLoad(*this, op, [this] { Frames(1, kDt); });
  ASSERT_TRUE(op->IsDone());
  EXPECT_EQ(op->ErrorText(), "");
  EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Game");
}

// A video that cannot play must not keep the game on the intro.
TEST_F(IntroVideoTest, VideoErrorLoadsGameAsItsEndWould) {
  engine::LogCapture log;
  MakeIntro("video/missing.webm");  // the file fails as the player starts
  EXPECT_TRUE(LoadStarted());
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_TRUE(IntroSeen());
  EXPECT_TRUE(log.Contains("loading Game"));
}

TEST_F(IntroVideoTest, NoSkipBefore13SecondsWithoutInput) {
  MakeIntro();
  PlayTo(14.0);
  EXPECT_FALSE(LoadStarted());
}

class IntroSkipTest : public IntroVideoTest, public ::testing::WithParamInterface<Skip> {};

// Pressed in the frame at 12.875 s: nothing. A key pressed then does not count
// later either; a finger held from then on starts the loading at 13.0 s.
TEST_P(IntroSkipTest, PressBefore13SecondsDoesNothing) {
  const Skip s = GetParam();
  MakeIntro();
  PlayTo(12.75);
  Press(s);
  Frames(1, kDt);
  ASSERT_DOUBLE_EQ(player->Time(), 12.875);
  EXPECT_FALSE(LoadStarted());
  Release(s);
  Frames(1, kDt);  // at 13.0 s
  EXPECT_EQ(LoadStarted(), s == Skip::TouchHeld);
}

// Pressed in the frame at 13.0 s: "Game" loads once, the video stops, the
// loading object shows and "introSeen" is stored.
TEST_P(IntroSkipTest, PressFrom13SecondsLoadsGameOnce) {
  const Skip s = GetParam();
  int gameLoads = 0;  // the engine's reset drops the listener
  engine::SceneManager::AddSceneLoadedListener([&gameLoads](engine::Scene* scene) {
    if (scene && scene->Name() == "Game") ++gameLoads;
  });
  MakeIntro();
  PlayTo(12.875);
  Press(s);
  Frames(1, kDt);
  ASSERT_TRUE(LoadStarted());
  EXPECT_FALSE(player->IsPlaying());
  EXPECT_EQ(player->Time(), 0.0);
  EXPECT_TRUE(loading->ActiveSelf());
  EXPECT_TRUE(IntroSeen());
  auto op = intro->LoadOperation();
  // Further presses (and the finger still down) change nothing.
  Release(s);
  Frames(1, kDt);
  Press(s);
  FinishLoad(*this, op, [this] { Frames(1, kDt); });
  ASSERT_TRUE(op->IsDone());
  Frames(2, kDt);
  EXPECT_EQ(gameLoads, 1);
}

INSTANTIATE_TEST_SUITE_P(EachInput, IntroSkipTest,
                         ::testing::Values(Skip::Escape, Skip::Space, Skip::GamepadStart, Skip::GamepadSouth,
                                           Skip::MouseLeft, Skip::TouchHeld, Skip::EscapeAndMouse),
                         [](const ::testing::TestParamInfo<Skip>& info) {
                           std::string n = Describe(info.param);
                           std::string out;
                           for (char c : n)
                             if (std::isalnum(static_cast<unsigned char>(c))) out += c;
                           return out;
                         });

}  // namespace
