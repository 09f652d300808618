/*
 * Assembles by hand the objects a game screen manager works with, so that desktop tests can check
 * its decisions without loading a scene. SetUp wires the fields but does not start the manager;
 * Enter builds the task list, stores a layout if one is given and then calls Init. The fake window
 * and music player keep their state in public members and log the calls made to them, so a test
 * can prepare a state directly and afterwards check which calls came and in what order. TearDown
 * shuts an entered screen down before the shared state and the base fixture go.
 */
#pragma once
// A desktop without its artwork: a game screen manager over the task fixture's list,
// with stand-in windows and music player that record what is done to them, the objects
// it switches, a camera with its texture, and a keyboard for the player's keys.
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Datamosh.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/InputControllers.h"
#include "game/modes/DesktopParts.h"
#include "game/modes/GameScreenManager.h"
#include "tests/game/tasks/TaskFlowFixture.h"
#include "tests/support/DeviceInput.h"

namespace desktop_test {

using namespace tasks_test;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::IDesktopMusic;
using Varnholt::Strideon::Gameplay::Managers::IDesktopWindow;
using Varnholt::Strideon::Gameplay::Managers::WindowState;
using Varnholt::Strideon::Gameplay::Managers::WindowStates;

// A window in an area of 1280 x 680 (a 720-line screen less its taskbar) canvas units.
class FakeWindow : public engine::Component, public IDesktopWindow {
 public:
  static constexpr float kAreaWidth = 1280, kAreaHeight = 680;
  engine::ui::RectTransform* Rect() override { return &engine::ui::RectTransform::Ensure(GetGameObject()); }
  bool IsOpen() const override { return open; }
  bool IsMaximized() const override { return maximized; }
  // Launched is the object's own active flag, so SetActive changes it while open stays as it was.
  // Hiding a parent does not count as closing the program.
  bool IsLaunched() const override { return GetGameObject().ActiveSelf(); }
  engine::Vec2 PreviousPosition() const override { return previousPosition; }
  engine::Vec2 PreviousSize() const override { return previousSize; }
  void SetPrevious(engine::Vec2 p, engine::Vec2 s) override {
    previousPosition = p;
    previousSize = s;
  }
  // Only the flag and the log change: the object is not activated here, so a test can tell opening
  // a window from launching it.
  void Open() override {
    calls.push_back("Open");
    open = true;
  }
  void SetOpenImmediate(bool o) override {
    calls.push_back(o ? "SetOpenImmediate(true)" : "SetOpenImmediate(false)");
    open = o;
  }
  void SetActive(bool a) override { GetGameObject().SetActive(a); }
  void SetFullScreenImmediate(bool m) override {
    maximized = m;
    // Leaving full screen only clears the flag. The rectangle keeps the maximised size until the
    // caller sets another, for which PreviousPosition and PreviousSize hold the values.
    if (!m) return;
    Rect()->SetAnchors({0, 1}, {0, 1}, false);
    // Measured from the area's top-left corner with y upwards, the centre is at (640, -340), so a
    // 1280 x 680 window covers the area exactly.
    Rect()->SetAnchoredPosition({kAreaWidth / 2, -kAreaHeight / 2});
    Rect()->SetSizeDelta({kAreaWidth, kAreaHeight});
  }
  // Centre-anchored windows only: the window's rectangle pulled inside the area.
  void ClampToArea() override {
    engine::ui::RectTransform* r = Rect();
    const engine::Vec2 size = r->SizeDelta(), p = r->AnchoredPosition();
    // The furthest the centre may move from the area's centre on each axis. A 700 x 480 window
    // gets hx = 290 and hy = 100, so a position of (400, -150) becomes (290, -100). A window
    // larger than the area gets 0 and is centred; without the max, std::clamp would be given a
    // lower bound above its upper one.
    const float hx = std::max(0.0f, (kAreaWidth - size.x) / 2), hy = std::max(0.0f, (kAreaHeight - size.y) / 2);
    r->SetAnchoredPosition({std::clamp(p.x, -hx, hx), std::clamp(p.y, -hy, hy)});
  }
  engine::Event<>* Hiding() override { return &hiding; }
  // What the window's close or minimise button does.
  void Close() {
    // Raised before the flag changes, so listeners still find the window open, with its last
    // rectangle in place. Nothing is added to calls, because this is the player's action and not
    // the manager's.
    hiding.Raise();
    open = false;
  }

  // Writing these members directly leaves no entry in calls, which keeps a test's preparation
  // apart from what the manager does.
  bool open = false, maximized = false;
  engine::Vec2 previousPosition{0}, previousSize{0};
  std::vector<std::string> calls;
  engine::Event<> hiding;
};

class FakeMusic : public engine::Component, public IDesktopMusic {
 public:
  int CurrentTrackID() const override { return track; }
  bool IsPlaying() const override { return playing; }
  float Progress() const override { return progress; }
  float Volume() const override { return volume; }
  // Choosing a track does not start it: playing changes only through SetPlay, so a test can check
  // the two separately.
  void PlayTrack(int t) override {
    calls.push_back("PlayTrack " + std::to_string(t));
    track = t;
  }
  void SetPlay(bool p) override {
    calls.push_back(p ? "SetPlay true" : "SetPlay false");
    playing = p;
  }
  // The log holds the name without the value; the value is read from the member, which also avoids
  // comparing floats as text.
  void SetProgress(float p) override {
    calls.push_back("SetProgress");
    progress = p;
  }
  void SetVolume(float v) override {
    calls.push_back("SetVolume");
    volume = v;
  }
  int track = 0;
  bool playing = false;
  float progress = 0, volume = 1;
  std::vector<std::string> calls;
};

// A layout of the default with some members changed, as text.
inline std::string Layout(const std::function<void(WindowStates&)>& change) {
  WindowStates s = WindowStates::Default();
  // The callback edits the default layout in place, so a test names only what differs. The text
  // returned is in the form Enter stores in the slot.
  change(s);
  return WindowStates::ToText(s);
}

class DesktopFixture : public TaskFlowFixture {
 protected:
  void SetUp() override {
    // The base goes first, as the manager wired in below is not created here.
    TaskFlowFixture::SetUp();
    // The screen manager has static state, so it is reset on both sides of a test to keep one test
    // from affecting the next.
    GameScreenManager::ResetForTests();
    engine::InputSystem& in = engine::InputSystem::Get();
    in.Reset();
    keyboard = &in.AddDevice<engine::Keyboard>();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();

    auto* screenObject = engine::GameObject::Create("ScreenScene");
    screen = screenObject->AddComponent<GameScreenManager>();
    // A constant seed keeps the glitch's random choices the same from run to run.
    screen->SeedGlitch(7);
    screen->TaskManager = manager;
    screen->Screen = engine::GameObject::Create("Desktop");
    screen->Sim = sim = engine::GameObject::Create("SimScene");
    screen->PlayerOverlay = playerOverlay = engine::GameObject::Create("PlayerOverlay");
    screen->SimOverlay = simOverlay = engine::GameObject::Create("SimOverlay");
    screen->TouchControls = touch = engine::GameObject::Create("TouchControls");
    camera = engine::GameObject::Create("SimCamera")->AddComponent<engine::Camera>();
    screen->SimCamera = camera;
    auto* canvasObject = engine::GameObject::Create("SimCanvas");
    engine::ui::RectTransform::Ensure(*canvasObject);
    canvas = canvasObject->AddComponent<engine::ui::Canvas>();
    screen->SimCanvas = canvas;
    auto* videoObject = engine::GameObject::Create("Video");
    engine::ui::RectTransform::Ensure(*videoObject);
    video = videoObject->AddComponent<engine::ui::RawImage>();
    fitter = videoObject->AddComponent<engine::ui::AspectRatioFitter>();
    screen->Video = video;
    screen->VideoFitter = fitter;
    mosh = engine::GameObject::Create("Datamosh")->AddComponent<engine::Datamosh>();
    screen->Datamosh = mosh;
    clockText = MakeText("SystemTime");
    screen->SystemTime = clockText;
    overlayTitle = MakeText("OverlayTitle");
    playerTitle = MakeText("PlayerTitle");
    screen->OverlayTitles.push_back(overlayTitle);
    screen->PlayerTitles.push_back(playerTitle);
    // The order matters: index 0 is the file window, 1 the player and 2 the music window, both in
    // the lines below and in the States of a layout.
    for (const char* name : {"FileWindow", "PlayerWindow", "MusicWindow"}) {
      auto* go = engine::GameObject::Create(name);
      windows.push_back(go->AddComponent<FakeWindow>());
      screen->Windows.push_back(go);
    }
    screen->PlayerWindow = &windows[1]->GetGameObject();
    // The music fake shares its object with the third fake window, so that one object answers both
    // as a window and as a player.
    music = windows[2]->GetGameObject().AddComponent<FakeMusic>();
    screen->MusicPlayer = &windows[2]->GetGameObject();
  }
  void TearDown() override {
    // Shutdown runs while the wired objects still exist. A test that never called Enter has
    // nothing to shut down, and screen is null if SetUp stopped early.
    if (screen && screen->Entered()) screen->Shutdown();
    GameScreenManager::ResetForTests();
    engine::InputSystem::Get().Reset();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
    TaskFlowFixture::TearDown();
  }

  engine::ui::Text* MakeText(const char* name) {
    auto* go = engine::GameObject::Create(name);
    engine::ui::RectTransform::Ensure(*go);
    return go->AddComponent<engine::ui::Text>();
  }
  // A list of `n` entries with file names, the slot's stored layout (none: the default).
  void Enter(int n, const std::string& layout = "") {
    // The list must exist before its entries get names: Enter(3) gives task0.mp4, task1.mp4 and
    // task2.mp4. The layout is stored before Init so that it is in the slot when the screen
    // starts; an empty string writes nothing.
    MakeList(n);
    for (int i = 0; i < n; ++i) manager->TasksData[i].FullFileName = "task" + std::to_string(i) + ".mp4";
    if (!layout.empty()) SaveSystem::SetString(WindowStates::kSlotKey, layout);
    screen->Init();
  }
  // Presses and releases a key, one input update each.
  void Press(const std::string& key) {
    // The press and the release need separate updates, so that the key is seen down before it is
    // up and a second Press starts from a released key. No engine frame runs here, so time does
    // not advance.
    engine::test::QueueControl(*keyboard, key, 1);
    engine::InputSystem::Get().Update();
    engine::test::QueueControl(*keyboard, key, 0);
    engine::InputSystem::Get().Update();
  }

  engine::Keyboard* keyboard = nullptr;
  GameScreenManager* screen = nullptr;
  // Kept beside the screen's own fields so that tests can check each object directly. These
  // pointers do not own anything.
  engine::GameObject *sim = nullptr, *playerOverlay = nullptr, *simOverlay = nullptr, *touch = nullptr;
  engine::Camera* camera = nullptr;
  engine::ui::Canvas* canvas = nullptr;
  engine::ui::RawImage* video = nullptr;
  engine::ui::AspectRatioFitter* fitter = nullptr;
  engine::Datamosh* mosh = nullptr;
  engine::ui::Text *clockText = nullptr, *overlayTitle = nullptr, *playerTitle = nullptr;
  std::vector<FakeWindow*> windows;
  FakeMusic* music = nullptr;
};

}  // namespace desktop_test
