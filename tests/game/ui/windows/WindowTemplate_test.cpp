// The authored window and taskbar entry templates, loaded as a scene would.
#include <gtest/gtest.h>

#include "engine/platform/Cursor.h"
#include "engine/render/Texture.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIPopInOut.h"
#include "game/ui/windows/UIWindowDragger.h"
#include "game/ui/windows/UIWindowManager.h"
#include "game/ui/windows/WindowBorder.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

// Instantiates the "Window" and "TaskbarEntry" templates by name under a plain canvas with a 900 x
// 600 area, and checks what the authored data must supply to the code. The first test follows the
// references between manager, dragger, handles and title-bar buttons, then presses one button to
// show that the binding works. The last one calls a handle's pointer methods directly and compares
// engine::Cursor's current request and running count, so it needs no real pointer.
class WindowTemplateTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    canvas = &ui::RectTransform::Create("Canvas");
    canvas->GetGameObject().AddComponent<ui::Canvas>();
    area = &ui::RectTransform::Create("Area", canvas);
    area->SetSizeDelta({900, 600});
  }
  ui::RectTransform* canvas = nullptr;
  ui::RectTransform* area = nullptr;
};

TEST_F(WindowTemplateTest, TheWindowCarriesItsButtonsHandlesAndLimits) {
  engine::GameObject* go = engine::Templates::Instantiate("Window", area);
  Frames(1);
  auto* manager = go->GetComponent<UIWindowManager>();
  auto* dragger = go->GetComponent<UIWindowDragger>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(dragger, nullptr);
  EXPECT_EQ(dragger->minWidth, 320);
  EXPECT_EQ(dragger->minHeight, 200);
  EXPECT_EQ(dragger->maxWidth, 0);
  EXPECT_EQ(dragger->maxHeight, 0);
  EXPECT_TRUE(dragger->draggable);
  EXPECT_EQ(manager->WindowPopIn.Get(), go->GetComponent<UIPopInOut>());
  EXPECT_EQ(manager->Dragger.Get(), dragger);
  // Every handle, each with its kind's cursor, centred hot spot.
  for (int i = 0; i < 8; ++i) {
    // Relies on BorderKind numbering its eight handles 0 to 7; a change to that enum has to be
    // matched here.
    const auto kind = static_cast<BorderKind>(i);
    WindowBorder* b = dragger->Border(kind);
    ASSERT_NE(b, nullptr) << UIWindowDragger::BorderName(kind);
    ASSERT_NE(b->Cursor(), nullptr) << UIWindowDragger::BorderName(kind);
    EXPECT_EQ(b->Cursor()->Width(), 32);
    EXPECT_EQ(b->Cursor()->Height(), 32);
    // Half of the 32 x 32 picture checked above, in both directions.
    EXPECT_EQ(b->cursorOffset, Vec2(16, 16));
  }
  // These compare pointers, not pictures: handles that resize along the same line share one
  // texture. Top and bottom match, as do opposite corners, while top and left or two neighbouring
  // corners differ.
  EXPECT_EQ(dragger->Border(BorderKind::top)->Cursor(), dragger->Border(BorderKind::bottom)->Cursor());
  EXPECT_NE(dragger->Border(BorderKind::top)->Cursor(), dragger->Border(BorderKind::left)->Cursor());
  EXPECT_EQ(dragger->Border(BorderKind::topLeft)->Cursor(), dragger->Border(BorderKind::bottomRight)->Cursor());
  EXPECT_NE(dragger->Border(BorderKind::topLeft)->Cursor(), dragger->Border(BorderKind::topRight)->Cursor());
  // The title bar's buttons are bound to the window.
  struct Case {
    const char* button;
    const char* method;
  };
  for (const Case c : {Case{"TitleBar/MinimizeButton", "Minimize"}, Case{"TitleBar/MaximizeButton", "ToggleFullscreen"},
                       Case{"TitleBar/CloseButton", "Close"}}) {
    SCOPED_TRACE(c.button);
    engine::Transform* t = go->GetTransform().Find(c.button);
    ASSERT_NE(t, nullptr);
    auto* button = t->GetGameObject().GetComponent<ui::Button>();
    // Asserted because the next lines index the first binding. Exactly one also matters for
    // behaviour: a second ToggleFullscreen on the same click would undo the first.
    ASSERT_EQ(button->OnClick.Persistent.size(), 1u);
    EXPECT_EQ(button->OnClick.Persistent[0].Target.Get(), manager);
    // The binding holds its method by name, so renaming a method of UIWindowManager means changing
    // the template as well.
    EXPECT_EQ(button->OnClick.Persistent[0].Method, c.method);
  }
  // The manager swaps the maximise and restore sprites on this image, so it has to be the one on
  // the button itself.
  EXPECT_EQ(manager->MaximizeImage->GetGameObject().Name(), "MaximizeButton");
  // Pressing minimise minimises it.
  go->GetTransform().Find("TitleBar/MinimizeButton")->GetGameObject().GetComponent<ui::Button>()->Press();
  // The flag changes within the press; the scale reaches 0 only once the pop-out has run, 16
  // frames later.
  EXPECT_FALSE(manager->open);
  Frames(16);
  EXPECT_EQ(go->GetTransform().LocalScale().x, 0.0f);
}

TEST_F(WindowTemplateTest, TheTaskbarEntryHasItsGroupPopAndButton) {
  engine::GameObject* go = engine::Templates::Instantiate("TaskbarEntry", canvas);
  EXPECT_NE(go->GetComponent<UIPopInOut>(), nullptr);
  EXPECT_NE(go->GetComponent<ui::Button>(), nullptr);
  EXPECT_NE(go->GetComponent<ui::CanvasGroup>(), nullptr);
}

TEST_F(WindowTemplateTest, AHandleShowsItsCursorWhileThePointerIsOverIt) {
  engine::GameObject* go = engine::Templates::Instantiate("Window", area);
  Frames(1);
  auto* dragger = go->GetComponent<UIWindowDragger>();
  WindowBorder* right = dragger->Border(BorderKind::right);
  engine::PointerEventData e;
  // The counter is compared with this starting value, so requests made earlier do not matter.
  const int before = engine::Cursor::RequestCount();
  right->OnPointerEnter(e);
  EXPECT_EQ(engine::Cursor::Current().texture, right->Cursor());
  EXPECT_EQ(engine::Cursor::Current().hotspot, Vec2(16, 16));
  EXPECT_EQ(engine::Cursor::Current().mode, engine::CursorMode::Auto);
  right->OnPointerExit(e);
  // Leaving asks for a null texture with a zero hot spot, which is a request too: enter and exit
  // add two.
  EXPECT_EQ(engine::Cursor::Current().texture, nullptr);
  EXPECT_EQ(engine::Cursor::Current().hotspot, Vec2(0, 0));
  EXPECT_EQ(engine::Cursor::RequestCount(), before + 2);
  EXPECT_EQ(engine::Cursor::CachedCount(), 0) << "headless: requests are only recorded";
  // A window closed under the pointer takes its cursor with it.
  right->OnPointerEnter(e);
  // No exit event is sent here. Switching the window off must itself reset the cursor, or the
  // resize picture would stay after its handle is gone.
  go->SetActive(false);
  EXPECT_EQ(engine::Cursor::Current().texture, nullptr);
  go->SetActive(true);
  // Two for the first enter and exit, one for the second enter and one for the switch-off make
  // four; switching the window on again adds none.
  EXPECT_EQ(engine::Cursor::RequestCount(), before + 4);
  // A handle whose picture is missing leaves the cursor alone.
  right->cursorEW.clear();
  // Run again by hand so that the handle takes up the emptied reference. Enter and exit then make
  // no request, and the count stays at four.
  right->Start();
  right->OnPointerEnter(e);
  right->OnPointerExit(e);
  EXPECT_EQ(engine::Cursor::RequestCount(), before + 4);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
