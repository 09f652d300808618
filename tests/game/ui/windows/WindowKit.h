#pragma once
// A desktop of one window for the window tests: an overlay canvas (world units are screen
// pixels), an 800 x 600 window area in its middle with a 400 x 300 window and a sibling,
// a taskbar with the window's entry. The window carries its group, pop animation, dragger
// (every handle, 320 x 200 at least, no maximum) and manager, like the authored template.
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIPopInOut.h"
#include "game/ui/windows/UIWindowDragger.h"
#include "game/ui/windows/UIWindowManager.h"
#include "game/ui/windows/WindowBorder.h"

namespace Varnholt::Strideon::UI::test {

struct WindowKit {
  engine::ui::RectTransform* canvas = nullptr;
  engine::ui::RectTransform* area = nullptr;
  engine::ui::RectTransform* taskbar = nullptr;
  engine::ui::RectTransform* window = nullptr;
  engine::ui::RectTransform* sibling = nullptr;
  engine::ui::RectTransform* entry = nullptr;
  UIPopInOut* windowPop = nullptr;
  UIPopInOut* entryPop = nullptr;
  UIWindowDragger* dragger = nullptr;
  UIWindowManager* manager = nullptr;
  engine::ui::Image* maximizeImage = nullptr;

  static constexpr const char* kMaximize = "ui/ui.atlas.json#frame";
  static constexpr const char* kRestore = "ui/ui.atlas.json#circle";

  // `configure` runs on the dragger before the window is switched on (and its handles made).
  template <class F>
  static WindowKit Make(F configure) {
    namespace ui = engine::ui;
    WindowKit k;
    k.canvas = &ui::RectTransform::Create("Canvas");
    k.canvas->GetGameObject().AddComponent<ui::Canvas>();
    k.canvas->Apply();
    k.area = &ui::RectTransform::Create("Area", k.canvas);
    k.area->SetSizeDelta({800, 600});
    k.taskbar = &ui::RectTransform::Create("Taskbar", k.canvas);
    k.taskbar->SetAnchoredPosition({0, -330});
    k.taskbar->SetSizeDelta({800, 40});
    k.entry = &ui::RectTransform::Create("Entry", k.taskbar);
    k.entry->GetGameObject().SetActive(false);
    k.entry->GetGameObject().AddComponent<ui::CanvasGroup>();
    k.entryPop = k.entry->GetGameObject().AddComponent<UIPopInOut>();
    k.entryPop->PopInOnEnable = false;
    k.entry->GetGameObject().SetActive(true);
    ui::RectTransform::Create("OtherEntry", k.taskbar);

    k.window = &ui::RectTransform::Create("Window", k.area);
    engine::GameObject& w = k.window->GetGameObject();
    w.SetActive(false);
    k.window->SetSizeDelta({400, 300});
    w.AddComponent<ui::CanvasGroup>();
    w.AddComponent<ui::Image>();
    k.windowPop = w.AddComponent<UIPopInOut>();
    k.windowPop->PopInOnEnable = false;
    ui::RectTransform& dummy = ui::RectTransform::Create("BorderDummy", k.window);
    dummy.GetGameObject().AddComponent<ui::Image>()->SetColor({1, 1, 1, 0});
    dummy.GetGameObject().AddComponent<WindowBorder>();
    ui::RectTransform& max = ui::RectTransform::Create("Maximize", k.window);
    k.maximizeImage = max.GetGameObject().AddComponent<ui::Image>();
    k.dragger = w.AddComponent<UIWindowDragger>();
    k.dragger->draggable = true;
    k.dragger->topResizer = k.dragger->bottomResizer = k.dragger->leftResizer = k.dragger->rightResizer = true;
    k.dragger->topLeftResizer = k.dragger->topRightResizer = true;
    k.dragger->bottomLeftResizer = k.dragger->bottomRightResizer = true;
    k.dragger->minWidth = 320;
    k.dragger->minHeight = 200;
    k.dragger->BorderDummy = &dummy.GetGameObject();
    k.dragger->DragArea = k.area;
    k.manager = w.AddComponent<UIWindowManager>();
    k.manager->Transform = k.window;
    k.manager->WindowArea = k.area;
    k.manager->WindowPopIn = k.windowPop;
    k.manager->TaskbarPopIn = k.entryPop;
    k.manager->MaximizeSprite = kMaximize;
    k.manager->MinimizeSprite = kRestore;
    k.manager->MaximizeImage = k.maximizeImage;
    k.manager->Dragger = k.dragger;
    k.manager->open = true;
    configure(*k.dragger);
    k.sibling = &ui::RectTransform::Create("Sibling", k.area);
    w.SetActive(true);
    return k;
  }
  static WindowKit Make() {
    return Make([](UIWindowDragger&) {});
  }

  // Screen positions of the window's edges: left, bottom, right, top.
  engine::Vec4 Edges() const {
    const auto c = window->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }
};

}  // namespace Varnholt::Strideon::UI::test
