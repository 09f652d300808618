// The gallery's windows page in a real window: three windows and their entries, closed
// by a window's button and launched again from the taskbar.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "game/ui/authoring/WindowsGalleryPage.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/ui/windows/UIWindowManager.h"
#include "game/ui/windows/WindowBorder.h"
#include "tests/game/ui/windows/DeskWindowFixture.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

// Checks the gallery's windows page by pixels and by object state in a 1280 x 720 window, in two
// ways. This fixture builds the page straight onto a desk canvas and works it with mouse clicks,
// closing and relaunching one window. GalleryWindowsPageTest below instead loads the whole gallery
// scene, switches to the windows tab and examines each active window there.
class WindowsPageWindowTest : public test::DeskWindowFixture {
 protected:
  void SetUp() override {
    DeskWindowFixture::SetUp();
    if (!OpenDesk(1280, 720)) return;
    page = &ui::RectTransform::Create("WindowsPage", canvas);
    // Stretches the page along the canvas's bottom edge: a width delta of 0 takes the full width,
    // and the height of 660 leaves 60 free at the top of a 720 high canvas.
    page->SetAnchors({0, 0}, {1, 0}, false);
    page->SetPivot({0.5f, 0});
    page->SetSizeDelta({0, 660});
    page->SetAnchoredPosition({0, 0});
    Authoring::BuildWindowsPage(*page);
  }
  // Gives null when the path is not found or the object has no manager, so callers check before
  // use.
  UIWindowManager* Window(const char* name) const {
    engine::Transform* t = page->Find(std::string("WindowArea/") + name);
    return t ? t->GetGameObject().GetComponent<UIWindowManager>() : nullptr;
  }
  void ClickAt(const char* path) {
    // The cast passes a null on, so a wrong path fails at the assertion with its name in the
    // message.
    auto* rt = dynamic_cast<ui::RectTransform*>(page->Find(path));
    ASSERT_NE(rt, nullptr) << path;
    Click(*rt);
  }
  // Title-bar blue at a window's title bar, in picture rows from the top.
  static bool TitleShown(const engine::Image& img, const UIWindowManager& w) {
    const auto c = w.Transform->WorldCorners();
    // World y runs upwards and picture rows downwards, hence 720 minus the top edge. A window with
    // its left at 100 and its top at 500 is sampled at (160, 236), 16 rows inside the title bar.
    const int x = int(c[0].x) + 60, y = 720 - int(c[2].y) + 16;
    const engine::Rgba8 p = img.At(x, y);
    return p.b > 120 && p.r < 80;
  }

  ui::RectTransform* page = nullptr;
};

TEST_F(WindowsPageWindowTest, ThreeWindowsWithEntriesCloseAndLaunchAgain) {
  UIWindowManager* notes = Window("Notes");
  UIWindowManager* files = Window("Files");
  UIWindowManager* music = Window("Music");
  ASSERT_TRUE(notes && files && music);
  const engine::Image img = Shot("windows_page.png", 3);
  EXPECT_TRUE(TitleShown(img, *notes));
  EXPECT_TRUE(TitleShown(img, *files));
  EXPECT_TRUE(TitleShown(img, *music));
  EXPECT_EQ(page->Find("Taskbar/Entries")->ChildCount(), 3);
  // Closing Files from its title bar, and launching it again from the launcher.
  ClickAt("WindowArea/Files/TitleBar/CloseButton");
  Frames(16);
  EXPECT_FALSE(files->GetGameObject().ActiveSelf());
  EXPECT_FALSE(page->Find("Taskbar/Entries/FilesEntry")->GetGameObject().ActiveSelf());
  EXPECT_FALSE(TitleShown(Shot("windows_page_closed.png"), *files));
  // The launcher is used because closing also switched off the window's taskbar entry, which
  // leaves nothing there to click.
  ClickAt("Taskbar/Launcher/LaunchFiles");
  Frames(31);
  EXPECT_TRUE(files->open);
  // Index 2 is the last of the three entries, so the relaunch moved this one behind the other two.
  EXPECT_EQ(page->Find("Taskbar/Entries/FilesEntry")->SiblingIndex(), 2) << "its entry comes last";
  EXPECT_TRUE(TitleShown(Shot("windows_page_again.png"), *files));
}

class GalleryWindowsPageTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
  }
};

TEST_F(GalleryWindowsPageTest, TheGallerysWindowsTabShowsItsWindowsEachWithEightHandles) {
  engine::SceneManager::LoadScene("UiGallery");
  Frames(1);
  engine::GameObject* tab = nullptr;
  for (auto& go : engine::SceneManager::AllObjects())
    if (go->Name() == "TabWindows") tab = go.get();
  ASSERT_NE(tab, nullptr);
  // Invokes the handler without a mouse click, so the tab's place on screen does not matter.
  tab->GetComponent<ui::Button>()->OnClick.Invoke();
  const engine::Image img = Shot("gallery_windows_page.png", 3);
  int windows = 0;
  for (auto& go : engine::SceneManager::AllObjects()) {
    auto* w = go->GetComponent<UIWindowManager>();
    // Passes over objects without a manager and windows hidden by themselves or by a parent.
    if (!w || !go->ActiveInHierarchy()) continue;
    ++windows;
    int handles = 0;
    // Looks at direct children and counts a border only while its own switch is on, so one that is
    // switched off does not add to the eight.
    for (engine::Transform* child : go->GetTransform().Children())
      handles += child->GetGameObject().GetComponent<WindowBorder>() && child->GetGameObject().ActiveSelf();
    EXPECT_EQ(handles, 8) << go->Name();
    const auto c = w->Transform->WorldCorners();
    const engine::Rgba8 p = img.At(int(c[0].x) + 60, 720 - int(c[2].y) + 16);
    EXPECT_TRUE(p.b > 120 && p.r < 80) << go->Name() << "'s title bar";
  }
  // Also guards the loop: with no window found, none of its checks would have run.
  EXPECT_EQ(windows, 3);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
