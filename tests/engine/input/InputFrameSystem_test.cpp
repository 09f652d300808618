// Input polled by the engine at the start of each frame.
#include "engine/input/InputFrameSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/support/EngineFixture.h"

namespace engine::testing {
namespace {

// These tests run whole engine frames, so they queue key states and leave the input update to the
// installed system. The input system is reset on both sides of each test.
class InputFrames : public engine::test::EngineFixture {
 public:
  void SetUp() override {
    EngineFixture::SetUp();
    InputSystem::Get().Reset();
    keyboard = &InputSystem::Get().AddDevice<Keyboard>();
  }
  void TearDown() override {
    InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }
  void Key(const char* name, bool down) {
    DeviceState s = keyboard->CopyState();
    s[(*keyboard)[name].Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    InputSystem::Get().QueueStateEvent(*keyboard, s);
  }
  Keyboard* keyboard = nullptr;
};

// Reads an action every Update, as game components do.
class Reader : public Component {
 public:
  // Must be set before the first frame runs, since Update dereferences it unchecked.
  InputAction* action = nullptr;
  std::vector<Vec2> seen;
  void Update() override { seen.push_back(action->ReadValue<Vec2>()); }
};

TEST_F(InputFrames, UpdateHooksSeeTheFramesInput) {
  InputFrameSystem::Ensure();
  InputFrameSystem::Ensure();  // once only
  EXPECT_TRUE(InputFrameSystem::Installed());
  EXPECT_EQ(InputFrameSystem::Pump(), nullptr);  // headless: no SDL

  auto asset = InputActionAsset::FromJson(ReadInputTestFile("feet.json"));
  InputAction& move = *asset->FindAction("MoveLeftHorizontally");
  move.Enable();
  Reader* reader = GameObject::Create("Reader")->AddComponent<Reader>();
  reader->action = &move;
  int afterUpdates = 0;
  InputSystem::Get().onAfterUpdate.Add(InputHandlerKey::Tagged(this, nullptr), [&] { ++afterUpdates; });

  Frames(1);
  // No input update is called by hand: the value the reader sees next shows that input runs before
  // the component Update hooks of the same frame.
  Key("w", true);  // queued between frames, processed by the next one
  Frames(1);
  Key("w", false);
  Frames(1);
  // One entry per frame: nothing pressed, then w as (0, 1), then zero again after the release.
  EXPECT_EQ(reader->seen, (std::vector<Vec2>{Vec2(0.0f), Vec2(0.0f, 1.0f), Vec2(0.0f)}));
  // Three frames give exactly three input updates, so the second Ensure() did not install a second
  // system.
  EXPECT_EQ(afterUpdates, 3);
}

TEST_F(InputFrames, InputTimeIsFrameTime) {
  InputFrameSystem::Ensure();
  Frames(30, 0.02f);
  // 30 frames of 0.02 s make 0.6 s; the tolerance allows for rounding in the sum.
  EXPECT_NEAR(InputSystem::Get().Time(), 0.6, 1e-6);
}

// Ctrl+Q quits whatever the input maps say; either key alone, or Ctrl with another key, does not.
TEST_F(InputFrames, CtrlQQuits) {
  InputFrameSystem::Ensure();
  struct Case {
    // Keys go down one per frame and stay down, so in a two-key case the first is already held
    // when the second arrives.
    std::vector<std::pair<const char*, bool>> frames;  // one key change a frame
    bool quits;
  } cases[] = {
      {{{"leftCtrl", true}, {"q", true}}, true},
      {{{"rightCtrl", true}, {"q", true}}, true},
      {{{"q", true}}, false},
      {{{"leftCtrl", true}}, false},
      {{{"leftCtrl", true}, {"w", true}}, false},
  };
  for (const Case& c : cases) {
    // The last key of the case labels a failure, whichever modifier came before it.
    SCOPED_TRACE(c.frames.back().first);
    for (auto& [key, down] : c.frames) {
      Key(key, down);
      Frames(1);
    }
    EXPECT_EQ(Engine::Get().QuitRequested(), c.quits);
    // The same keyboard serves all the cases, so each key is released and a frame run before the
    // next case; otherwise a held Ctrl would carry over.
    for (auto& [key, down] : c.frames) Key(key, false);
    Frames(1);
    Engine::Get().Reset();
    // Resetting the engine removes the system, so it is installed again for the next case.
    InputFrameSystem::Ensure();
  }
}

TEST_F(InputFrames, EngineResetRemovesTheSystem) {
  InputFrameSystem::Ensure();
  Engine::Get().Reset();
  EXPECT_FALSE(InputFrameSystem::Installed());
  // The count is taken after the reset, so an unchanged count shows that the next engine frame no
  // longer updates input.
  uint64_t updates = InputSystem::Get().UpdateCount();
  Engine::Get().RunFrame(0.02f);
  EXPECT_EQ(InputSystem::Get().UpdateCount(), updates);
}

TEST_F(InputFrames, AWindowedEngineDrainsSdlsQueue) {
  InputSystem::Get().Reset();  // the pump brings its own keyboard
  // Headless mode is turned off before Ensure(), which creates a pump only for a windowed engine;
  // the headless test above gets null.
  Engine::Get().SetHeadless(false);
  InputFrameSystem::Ensure();
  ASSERT_NE(InputFrameSystem::Pump(), nullptr);
  if (!SDL_WasInit(SDL_INIT_EVENTS)) GTEST_SKIP() << "SDL's event queue is unavailable here";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_SPACE;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  Frames(1);
  // The key is read from the pump's own keyboard, as the fixture's keyboard went with the Reset
  // above.
  EXPECT_TRUE(InputFrameSystem::Pump()->KeyboardDevice()["space"].IsPressed());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  Frames(1);
  // The quit event takes the same route through SDL's queue and ends as a quit request on the
  // engine.
  EXPECT_TRUE(Engine::Get().QuitRequested());
}

}  // namespace
}  // namespace engine::testing
