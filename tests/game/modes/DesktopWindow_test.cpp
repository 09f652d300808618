// The desktop in a real window (1280 x 720): the video player shows the simulation's
// picture with the wallpaper around it; full screen the simulation fills the screen; a
// locked task file's bar is filled to its share; a new screen size gives the render
// texture that size and the picture its aspect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/input/InputControllers.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/MusicPlayer.h"
#include "game/modes/WindowStates.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/FixedRenderScale.h"
#include "tests/support/WindowFixture.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::WindowStates;
using Varnholt::Strideon::IO::SaveSystem;
using engine::Rgba8;

class DesktopWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    GameScreenManager::ResetForTests();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
    engine::test::StoreDynamicResolutionOff();
  }
  void TearDown() override {
    GameScreenManager::ResetForTests();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    WindowFixture::TearDown();
  }
  // The Game scene entered on a new slot with `layout`, without the fades' waits.
  GameScreenManager* Enter(const WindowStates& layout) {
    SaveSystem::NewSave("WINDOW01");
    SaveSystem::SetString(WindowStates::kSlotKey, WindowStates::ToText(layout));
    engine::SceneManager::LoadScene("Game");
    Frames(80);  // the scene's own fade-in
    auto* transitions = GameSceneTransitionManager::Instance();
    EXPECT_NE(transitions, nullptr);
    transitions->FadeDuration = 0;
    transitions->StartGameFromMenu(0);
    Frames(8);
    auto* screen = engine::FindObjectOfType<GameScreenManager>();
    EXPECT_NE(screen, nullptr);
    EXPECT_TRUE(screen && screen->Entered());
    return screen;
  }
  // A new slot's layout, out of full screen and paused.
  static WindowStates Paused() {
    WindowStates s = WindowStates::Default();
    s.FullScreen = false;
    s.Playing = false;
    return s;
  }
  static WindowStates Windowed() {
    WindowStates s = Paused();
    // The player in the middle of the screen, not maximised.
    s.States[1].maximized = false;
    s.States[1].anchorMin = s.States[1].anchorMax = {0.5f, 0.5f};
    s.States[1].anchoredPosition = {0, 0};
    s.States[1].sizeDelta = {700, 480};
    s.States[0].open = s.States[2].open = false;
    return s;
  }
  // The screen box (x0, y0 from the top-left, x1, y1) of a rect of an overlay canvas.
  static glm::ivec4 Box(const engine::ui::RectTransform& rt, int height) {
    auto c = rt.WorldCorners();
    return {int(std::lround(c[0].x)), height - int(std::lround(c[2].y)), int(std::lround(c[2].x)),
            height - int(std::lround(c[0].y))};
  }
  static bool Near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
};

TEST_F(DesktopWindowTest, ThePlayerShowsTheSimulationWithTheWallpaperAround) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.Playing = true;  // no pause overlay over the picture
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  const engine::Image img = Shot("desktop_windowed.png", 3);
  ASSERT_NE(screen->SimTexture, nullptr);
  const engine::Image sim = engine::Graphics::Renderer().ReadTexture(*screen->SimTexture);
  const glm::ivec4 video = Box(dynamic_cast<engine::ui::RectTransform&>(screen->Video->GetTransform()), img.Height());
  const glm::ivec4 window =
      Box(dynamic_cast<engine::ui::RectTransform&>(screen->PlayerWindow->GetTransform()), img.Height());
  ASSERT_GT(video.z - video.x, 200);
  // Patches across the video's rectangle show the simulation's picture there, whatever the
  // size it is drawn at: each patch's mean colour is that of the same part of the picture.
  auto near = [](engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) < 0.08f && std::fabs(a.g - b.g) < 0.08f && std::fabs(a.b - b.b) < 0.08f;
  };
  auto patch = [](const engine::Image& from, glm::ivec4 box, float u, float v) {
    const float w = float(box.z - box.x), h = float(box.w - box.y);
    return from.Mean(box.x + int((u - 0.05f) * w), box.y + int((v - 0.05f) * h), box.x + int((u + 0.05f) * w),
                     box.y + int((v + 0.05f) * h));
  };
  int matching = 0, total = 0;
  for (float u : {0.2f, 0.5f, 0.8f})
    for (float v : {0.2f, 0.5f, 0.8f}) {
      matching += near(patch(img, video, u, v), patch(sim, {0, 0, sim.Width(), sim.Height()}, u, v));
      ++total;
    }
  EXPECT_GE(matching, total - 1);
  // Beside the player window, midway to the screen's edges: the wallpaper's dark blue
  // dusk, not the simulation's sky.
  ASSERT_GT(window.x, 20);
  ASSERT_LT(window.z, img.Width() - 20);
  const int y = (window.y + window.w) / 2;
  const Rgba8 left = img.At(window.x / 2, y), right = img.At((window.z + img.Width()) / 2, y);
  for (Rgba8 p : {left, right}) {
    EXPECT_LT(p.r, 90);
    EXPECT_GT(p.b, p.r);
  }
  EXPECT_FALSE(Near(left, img.At((video.x + video.z) / 2, (video.y + video.w) / 2), 8));
}

TEST_F(DesktopWindowTest, FullScreenTheSimulationFillsTheScreen) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.FullScreen = true;
  s.Playing = true;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  const engine::Image img = Shot("desktop_fullscreen.png", 3);
  EXPECT_EQ(screen->SimCamera->TargetTexture, nullptr);
  // No taskbar at the bottom, no wallpaper at the sides: the simulation's sky and floor.
  const Rgba8 sky = engine::Image::ToPixel(engine::Graphics::Settings().skyColor);
  int skyTop = 0;
  for (int x = 20; x < img.Width(); x += 40) skyTop += Near(img.At(x, 5), sky, 40);
  EXPECT_GT(skyTop, img.Width() / 40 / 2) << "the top of the screen is the simulation's sky";
  int taskbar = 0;
  for (int x = 20; x < img.Width(); x += 40) taskbar += Near(img.At(x, img.Height() - 10), {18, 20, 28, 255}, 6);
  EXPECT_LT(taskbar, 3);
}

TEST_F(DesktopWindowTest, ALockedRowsBarIsFilledToItsShare) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.States[0] = WindowStates::Default().States[0];
  s.States[0].anchoredPosition = {-100, 60};
  s.States[1].open = false;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  const engine::Image img = Shot("desktop_files.png", 3);
  // The fourth row is the first locked one (none passed): its bar at 2/4.
  auto& rows = screen->TasksParent->Children();
  ASSERT_GE(rows.size(), 4u);
  engine::GameObject& row = rows[3]->GetGameObject();
  engine::Transform* bar = nullptr;
  for (engine::Transform* t : row.GetTransform().Children())
    if (t->GetGameObject().Name() == "DownloadBar") bar = t;
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->GetGameObject().ActiveSelf());
  const glm::ivec4 box = Box(dynamic_cast<engine::ui::RectTransform&>(*bar), img.Height());
  const int y = (box.y + box.w) / 2;
  // The filled part is the accent blue; the rest of the track is a dark grey.
  int filled = 0;
  for (int x = box.x; x < box.z; ++x) {
    const Rgba8 p = img.At(x, y);
    filled += p.b > 180 && p.b > p.r + 100;
  }
  EXPECT_NEAR(filled, (box.z - box.x) / 2.0, 2.0);
}

// A new slot's layout maximises the video player; out of full screen the file and music
// windows stand on it: hiding them changes what their boxes show.
TEST_F(DesktopWindowTest, ANewSlotsMaximisedPlayerLiesUnderTheFileAndMusicWindows) {
  if (IsSkipped()) return;
  WindowStates s = Paused();
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->Windows.size(), 3u);
  const engine::Image with = Shot("desktop_default_layout.png", 3);
  glm::ivec4 boxes[2];
  for (int k : {0, 1}) {
    engine::GameObject* window = screen->Windows[k == 0 ? 0 : 2].Get();
    ASSERT_NE(window, nullptr);
    boxes[k] = Box(dynamic_cast<engine::ui::RectTransform&>(window->GetTransform()), with.Height());
    window->SetActive(false);
  }
  const engine::Image without = Shot("desktop_default_layout_player_only.png", 2);
  for (const glm::ivec4& box : boxes) {
    long changed = 0, total = 0;
    for (int y = std::max(box.y, 0) + 2; y < std::min(box.w, without.Height()) - 2; y += 3)
      for (int x = std::max(box.x, 0) + 2; x < std::min(box.z, without.Width()) - 2; x += 3) {
        changed += !Near(with.At(x, y), without.At(x, y), 6);
        ++total;
      }
    ASSERT_GT(total, 1000);
    EXPECT_GT(changed, total / 2) << "box " << box.x << "," << box.y << " to " << box.z << "," << box.w;
  }
}

TEST_F(DesktopWindowTest, ANewScreenSizeGivesTheTextureThatSizeAndThePictureItsAspect) {
  if (IsSkipped()) return;
  GameScreenManager* screen = Enter(Windowed());
  ASSERT_NE(screen, nullptr);
  engine::Screen::SetResolution(1024, 600, false);
  const engine::Image img = Shot("desktop_resized.png", 4);
  ASSERT_NE(screen->SimTexture, nullptr);
  EXPECT_EQ(screen->SimTexture->Width(), 1024);
  EXPECT_EQ(screen->SimTexture->Height(), 600);
  EXPECT_EQ(screen->SimCamera->TargetTexture, screen->SimTexture);
  const glm::ivec4 video = Box(dynamic_cast<engine::ui::RectTransform&>(screen->Video->GetTransform()), img.Height());
  const double aspect = double(video.z - video.x) / double(video.w - video.y);
  EXPECT_NEAR(aspect, 1024.0 / 600.0, 0.02);
}

// Paused full screen, the overlay's title (the task file's name) and the task's own text in
// the corner stay apart: the pixels each of them changes lie in boxes that do not meet.
TEST_F(DesktopWindowTest, ThePauseOverlaysTitleLiesClearOfTheTasksText) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.FullScreen = true;
  s.Playing = false;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->TaskManager.Get(), nullptr);
  engine::ui::Text* info = screen->TaskManager->InfoText.Get();
  ASSERT_NE(info, nullptr);
  ASSERT_FALSE(screen->OverlayTitles.empty());
  const engine::Image both = Shot("desktop_paused.png", 3);
  // Where a shot differs from `both`: the box of what was hidden for it.
  auto footprint = [&](const engine::Image& img) {
    glm::ivec4 box{img.Width(), img.Height(), -1, -1};
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        if (!Near(img.At(x, y), both.At(x, y), 12)) box = {std::min(box.x, x), std::min(box.y, y),
                                                           std::max(box.z, x), std::max(box.w, y)};
    return box;
  };
  for (const auto& t : screen->OverlayTitles) t->GetGameObject().SetActive(false);
  const glm::ivec4 title = footprint(Shot("desktop_paused_no_title.png", 3));
  for (const auto& t : screen->OverlayTitles) t->GetGameObject().SetActive(true);
  info->GetGameObject().SetActive(false);
  const glm::ivec4 text = footprint(Shot("desktop_paused_no_task_text.png", 3));
  ASSERT_GE(title.z, title.x) << "the title shows";
  ASSERT_GE(text.z, text.x) << "the task's text shows";
  const bool meet = title.x <= text.z && text.x <= title.z && title.y <= text.w && text.y <= title.w;
  EXPECT_FALSE(meet) << "title " << title.x << "," << title.y << " to " << title.z << "," << title.w
                     << "; task text " << text.x << "," << text.y << " to " << text.z << "," << text.w;
}

// The music player's now-playing title fits its pane whole: a title too long for one line
// at the pane's size is not drawn as only its first words.
TEST_F(DesktopWindowTest, TheNowPlayingTitleShowsALongTitleWhole) {
  if (IsSkipped()) return;
  WindowStates s = WindowStates::Default();
  s.FullScreen = false;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  auto* player = engine::FindObjectOfType<Varnholt::Strideon::Gameplay::MusicPlayer>();
  ASSERT_NE(player, nullptr);
  ASSERT_FALSE(player->CurrentTrackTitle.empty());
  engine::ui::Text* title = player->CurrentTrackTitle.front().Get();
  ASSERT_NE(title, nullptr);
  auto shot = [&](const std::string& text, const char* name) {
    title->SetText(text);
    return Shot(name, 3);
  };
  const engine::Image none = shot("", "music_title_none.png");
  const engine::Image words = shot("Gradient Descent", "music_title_words.png");
  const engine::Image whole = shot("Gradient Descent Lullaby", "music_title_whole.png");
  const glm::ivec4 box = Box(title->GetRectTransform(), whole.Height());
  // What the whole title adds to the first words, and whether any of its ink leaves the box.
  int differs = 0, outside = 0;
  for (int y = 0; y < whole.Height(); ++y)
    for (int x = 0; x < whole.Width(); ++x) {
      const bool inBox = x >= box.x && x < box.z && y >= box.y && y < box.w;
      if (inBox) differs += !Near(whole.At(x, y), words.At(x, y), 12);
      else if (x >= box.x - 40 && x < box.z + 40 && y >= box.y - 20 && y < box.w + 20)
        outside += !Near(whole.At(x, y), none.At(x, y), 12);
    }
  EXPECT_GT(differs, 40) << "the last word shows";
  EXPECT_EQ(outside, 0) << "the title stays in its box";
}

// A real mouse click on a desktop button while a task plays is that one click: the pad's
// south button (the camera's align during play) and its stick (the puppet's foot) do not
// press it again or walk to the next control.
TEST_F(DesktopWindowTest, AButtonClickedDuringPlayTakesNoPadInput) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.Playing = true;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(GameScreenManager::Playing);
  ASSERT_NE(screen->PlayerWindow.Get(), nullptr);
  engine::ui::Button* repeatButton = nullptr;
  for (auto* b : screen->PlayerWindow->GetComponentsInChildren<engine::ui::Button>(true))
    if (b->GetGameObject().Name() == "Repeat") repeatButton = b;
  ASSERT_NE(repeatButton, nullptr);
  engine::InputFrameSystem::Ensure();
  engine::InputSystem& in = engine::InputSystem::Get();
  engine::Mouse& mouse = in.CurrentMouse() ? *in.CurrentMouse() : in.AddDevice<engine::Mouse>();
  engine::Gamepad& pad = in.AddDevice<engine::Gamepad>();
  Frames(2);
  auto& rt = static_cast<engine::ui::RectTransform&>(repeatButton->GetTransform());
  const engine::Vec2 centre(rt.TransformPoint({rt.GetRect().Center(), 0}));
  engine::DeviceState m = mouse.CopyState();
  m[mouse.Position().Slot()] = centre;
  in.QueueStateEvent(mouse, m);
  Frames(2);
  engine::test::QueueControl(mouse, "leftButton", 1);
  Frames(2);
  engine::test::QueueControl(mouse, "leftButton", 0);
  Frames(2);
  ASSERT_TRUE(GameScreenManager::Playing);
  ASSERT_TRUE(screen->repeat) << "the click reached the button";
  auto windowsShown = [&] {
    std::vector<bool> shown;
    for (const auto& w : screen->Windows) shown.push_back(w && w->ActiveInHierarchy());
    return shown;
  };
  const std::vector<bool> shownBefore = windowsShown();
  auto south = [&] {
    engine::test::QueueControl(pad, "buttonSouth", 1);
    Frames(3);
    engine::test::QueueControl(pad, "buttonSouth", 0);
    Frames(3);
  };
  south();
  EXPECT_TRUE(screen->repeat) << "the pad's south button pressed the clicked button again";
  // The stick during play walks the puppet's foot, not a selection to the next control.
  for (engine::Vec2 v : {engine::Vec2(0, -1), engine::Vec2(1, 0), engine::Vec2(-1, 0), engine::Vec2(0, 1)}) {
    engine::test::QueueStick(pad, true, v);
    Frames(20);
    engine::test::QueueStick(pad, true, {0, 0});
    Frames(2);
    south();
  }
  EXPECT_TRUE(screen->repeat);
  EXPECT_EQ(windowsShown(), shownBefore);
  EXPECT_TRUE(GameScreenManager::Playing);
  EXPECT_FALSE(screen->simFullscreen);
}

// The pause overlay on screens of every shape the menu handles and in portrait: its pieces
// lie on the screen, and the key-hint line's drawn text lies inside the picture it is
// over, full screen and in a player window narrower than the line (a portrait screen cut
// the line off at both ends). A player window that does not fit the screen is left out.
class DesktopAspectTest : public DesktopWindowTest, public testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(GetParam().x, GetParam().y);
    GameScreenManager::ResetForTests();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
    engine::test::StoreDynamicResolutionOff();
  }
};

TEST_P(DesktopAspectTest, ThePauseOverlayShowsWhole) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  const std::string at = engine::test::ShapeName(size);
  for (bool fullScreen : {true, false}) {
    WindowStates s = Windowed();
    s.FullScreen = fullScreen;
    s.Playing = false;
    GameScreenManager* screen = Enter(s);
    ASSERT_NE(screen, nullptr);
    engine::Screen::SetResolution(size.x, size.y, false);
    Frames(4);
    ASSERT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), size);
    engine::GameObject* overlay = (fullScreen ? screen->SimOverlay : screen->PlayerOverlay).Get();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->ActiveInHierarchy()) << at;
    const std::string where = at + (fullScreen ? " full screen: " : " windowed: ");
    auto& root = static_cast<engine::ui::RectTransform&>(overlay->GetTransform());
    // A player window wider than a portrait screen is the desktop's layout, not the overlay's.
    const glm::ivec4 picture = Box(root, size.y);
    if (!fullScreen && (picture.x < 0 || picture.z > size.x)) continue;
    engine::ui::RectTransform* keys = nullptr;
    for (engine::Transform* t : root.Children()) {
      auto* rt = dynamic_cast<engine::ui::RectTransform*>(t);
      if (!rt || !rt->GetGameObject().ActiveSelf()) continue;
      if (rt->GetGameObject().Name() == "Keys") keys = rt;
      const glm::ivec4 b = Box(*rt, size.y);
      EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.z <= size.x && b.w <= size.y)
          << where << rt->GetGameObject().Name() << " spans " << b.x << ".." << b.z << " x " << b.y << ".." << b.w;
    }
    ASSERT_NE(keys, nullptr);
    const std::string name = "desktop_overlay_" + at + (fullScreen ? "_full" : "_windowed");
    const engine::Image with = Shot((name + ".png").c_str(), 3);
    keys->GetGameObject().SetActive(false);
    const engine::Image without = Shot((name + "_no_keys.png").c_str(), 3);
    keys->GetGameObject().SetActive(true);
    glm::ivec4 drawn{size.x, size.y, -1, -1};
    for (int y = 0; y < size.y; ++y)
      for (int x = 0; x < size.x; ++x)
        if (!Near(with.At(x, y), without.At(x, y), 12))
          drawn = {std::min(drawn.x, x), std::min(drawn.y, y), std::max(drawn.z, x), std::max(drawn.w, y)};
    ASSERT_GE(drawn.z, drawn.x) << where << "the key hints show";
    // The picture the overlay darkens: the screen full screen, the player's picture in a window.
    EXPECT_TRUE(drawn.x > std::max(0, picture.x) && drawn.z < std::min(size.x, picture.z) - 1)
        << where << "the key hints are drawn over " << drawn.x << ".." << drawn.z << " of the picture's "
        << picture.x << ".." << picture.z;
    GameScreenManager::ResetForTests();
  }
}

// A new slot's file and music windows with the player beside them out of its maximised
// state: on every screen shape each window lies whole on the screen, and its title bar is
// drawn at both of its ends (a portrait screen cut the windows' sides off).
TEST_P(DesktopAspectTest, TheLayoutsWindowsShowWholeOnTheScreen) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  const std::string at = engine::test::ShapeName(size);
  WindowStates s = Paused();
  s.States[1] = Windowed().States[1];
  s.States[1].open = true;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  engine::Screen::SetResolution(size.x, size.y, false);
  Frames(4);
  ASSERT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), size);
  ASSERT_EQ(screen->Windows.size(), 3u);
  // Just below each window's top edge: its title bar.
  for (const auto& ref : screen->Windows) {
    engine::GameObject* window = ref.Get();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->ActiveInHierarchy());
    ExpectWholeAndDrawn(*window, "desktop_windows_" + at + "_" + window->Name(), 4);
  }
}

// The desktop laid out on a very wide screen (4:1), then the screen under test: a new
// slot's maximised player fills the window area again, wall to wall and down to the
// taskbar, and the file window, moved to the wide area's right end, comes back inside the
// screen (the player kept its first size and ran past the screen's edges, the file window
// stayed off the screen).
TEST_P(DesktopAspectTest, ANewScreenShapeRefitsTheMaximisedWindowAndBringsTheOthersIn) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  const std::string at = engine::test::ShapeName(size);
  WindowStates s = Paused();
  s.States[2].open = false;
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  engine::GameObject* player = screen->PlayerWindow.Get();
  engine::GameObject* files = screen->Windows[0].Get();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(files, nullptr);
  engine::Screen::SetResolution(size.x, size.x / 4, false);
  Frames(4);
  auto& filesRect = static_cast<engine::ui::RectTransform&>(files->GetTransform());
  filesRect.SetAnchoredPosition({1100, 0});
  Frames(2);
  ASSERT_GT(ScreenBox(filesRect).x, size.x / 2) << "the file window stands at the wide area's right end";
  engine::Screen::SetResolution(size.x, size.y, false);
  Frames(4);
  ASSERT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), size);
  ExpectWholeAndDrawn(*player, "desktop_refit_" + at + "_player", 4);
  ExpectWholeAndDrawn(*files, "desktop_refit_" + at + "_files", 4);
  const glm::ivec4 box = ScreenBox(static_cast<engine::ui::RectTransform&>(player->GetTransform()));
  engine::Transform* taskbar = player->GetTransform().Parent()->Parent()->Find("Taskbar");
  ASSERT_NE(taskbar, nullptr);
  const glm::ivec4 bar = ScreenBox(static_cast<engine::ui::RectTransform&>(*taskbar));
  EXPECT_LE(box.x, 1) << at;
  EXPECT_GE(box.z, size.x - 1) << at;
  EXPECT_LE(box.y, 1) << at;
  EXPECT_NEAR(box.w, bar.y, 2) << at << ": the player reaches down to the taskbar";
}

INSTANTIATE_TEST_SUITE_P(Aspects, DesktopAspectTest,
                         testing::ValuesIn(engine::test::ScreenShapes()), engine::test::ShapeParamName());

}  // namespace

// A closed window leaves the taskbar with its entry; the Start menu launches it again.
TEST_F(DesktopWindowTest, AClosedWindowOpensAgainFromTheStartMenu) {
  if (IsSkipped()) return;
  WindowStates s = Windowed();
  s.States[0].open = true;  // the file window beside the player
  GameScreenManager* screen = Enter(s);
  ASSERT_NE(screen, nullptr);
  engine::GameObject* files = screen->Windows[0].Get();
  ASSERT_NE(files, nullptr);
  engine::InputFrameSystem::Ensure();
  engine::InputSystem& in = engine::InputSystem::Get();
  engine::Mouse& mouse = in.CurrentMouse() ? *in.CurrentMouse() : in.AddDevice<engine::Mouse>();
  auto click = [&](const char* name) {
    engine::ui::Button* button = nullptr;
    for (auto* b : engine::FindObjectsOfType<engine::ui::Button>())
      if (b->GetGameObject().Name() == name &&
          (std::string(name) != "CloseButton" || b->GetTransform().IsChildOf(&files->GetTransform())))
        button = b;
    ASSERT_NE(button, nullptr) << name << " is not on the screen";
    auto& rt = static_cast<engine::ui::RectTransform&>(button->GetTransform());
    engine::DeviceState m = mouse.CopyState();
    m[mouse.Position().Slot()] = engine::Vec2(rt.TransformPoint({rt.GetRect().Center(), 0}));
    in.QueueStateEvent(mouse, m);
    Frames(2);
    engine::test::QueueControl(mouse, "leftButton", 1);
    Frames(2);
    engine::test::QueueControl(mouse, "leftButton", 0);
    Frames(40);  // the pop animations
  };
  const engine::Image open = Shot("desktop_files_open.png", 2);
  const glm::ivec4 box = Box(dynamic_cast<engine::ui::RectTransform&>(files->GetTransform()), open.Height());
  // Its title bar and frame (the list inside may scroll).
  auto matching = [&](const engine::Image& img) {
    long same = 0, total = 0;
    for (int y = std::max(box.y, 0) + 4; y < std::min(box.y + 30, img.Height()) - 4; y += 2)
      for (int x = std::max(box.x, 0) + 4; x < std::min(box.z, img.Width()) - 4; x += 4) {
        same += Near(img.At(x, y), open.At(x, y), 10);
        ++total;
      }
    return total > 0 ? double(same) / double(total) : 0.0;
  };
  click("CloseButton");
  ASSERT_FALSE(files->ActiveInHierarchy()) << "the close button closed the window";
  EXPECT_LT(matching(Shot("desktop_files_closed.png", 2)), 0.5);
  click("StartButton");
  click("LaunchFileWindow");
  EXPECT_TRUE(files->ActiveInHierarchy());
  EXPECT_GT(matching(Shot("desktop_files_reopened.png", 2)), 0.9) << "the file window shows again where it stood";
}
