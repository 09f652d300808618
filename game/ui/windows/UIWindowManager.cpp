/*
 * Opens, minimizes, closes and maximizes a window. The open flag changes at the request, while the
 * visible change is left to two pop animations, one for the window and one for its taskbar entry.
 * Maximizing animates the rectangle between the saved place and the whole area, and the dragger
 * and icon follow when that ends. The immediate forms set the end state without any animation and
 * without raising OnHiding.
 */
#include "game/ui/windows/UIWindowManager.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/ui/UiEvent.h"
#include "game/core/Easing.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIWindowManager, "UIWindowManager");

namespace Varnholt::Strideon::UI {

using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

namespace {
// The operations as scene buttons call them.
struct WindowMethods {
  // Run by the static object below during static initialization. Methods are registered by text,
  // so renaming one in C++ must leave its string as it is.
  WindowMethods() {
    auto on = [](void (UIWindowManager::*op)()) {
      // The cast is unchecked and relies on the registry passing a component of the type it was
      // registered for.
      return [op](engine::Component& c, const ui::EventArg&) { (static_cast<UIWindowManager&>(c).*op)(); };
    };
    ui::UiMethods::Register("UIWindowManager", "Open", on(&UIWindowManager::Open));
    ui::UiMethods::Register("UIWindowManager", "Close", on(&UIWindowManager::Close));
    ui::UiMethods::Register("UIWindowManager", "Minimize", on(&UIWindowManager::Minimize));
    ui::UiMethods::Register("UIWindowManager", "ToggleFullscreen", on(&UIWindowManager::ToggleFullscreen));
    ui::UiMethods::Register("UIWindowManager", "MoveToFront", on(&UIWindowManager::MoveToFront));
    ui::UiMethods::Register("UIWindowManager", "SetOpen", [](engine::Component& c, const ui::EventArg& a) {
      const bool* b = std::get_if<bool>(&a);
      // An argument that is not a bool counts as false and so minimizes the window.
      static_cast<UIWindowManager&>(c).SetOpen(b && *b);
    });
  }
} gWindowMethods;

void BringToFront(engine::Transform* t) {
  if (t && t->Parent()) t->SetSiblingIndex(t->Parent()->ChildCount());
}
}  // namespace

void UIWindowManager::Visit(engine::FieldVisitor& v) {
  v.Field("Transform", Transform);
  v.Field("WindowArea", WindowArea);
  v.Field("WindowPopIn", WindowPopIn);
  v.Field("TaskbarPopIn", TaskbarPopIn);
  v.Field("MaximizeSprite", MaximizeSprite);
  v.Field("MinimizeSprite", MinimizeSprite);
  v.Field("MaximizeImage", MaximizeImage);
  v.Field("Dragger", Dragger);
  v.Field("open", open);
  v.Field("maximized", maximized);
  // Stored along with the maximized flag, so that a window loaded maximized still has a place to
  // go back to.
  v.Field("previousPosition", previousPosition);
  v.Field("previousSize", previousSize);
}

void UIWindowManager::OnDisable() {
  // The window's own object went off (a close has ended, or a layout put it away): it is
  // closed, also when it was opened again meanwhile (the pop-in was ignored). A parent
  // switched off (the desktop hidden) leaves its own switch on, and `open` as it is.
  if (!GetGameObject().ActiveSelf()) open = false;
}

ui::RectTransform* UIWindowManager::Area() const {
  if (auto* a = WindowArea.Get()) return a;
  auto* t = Transform.Get();
  return t ? dynamic_cast<ui::RectTransform*>(t->Parent()) : nullptr;
}

Vec2 UIWindowManager::AreaSize() const {
  const ui::RectTransform* a = Area();
  return a ? a->GetRect().Size() : Vec2(0);
}

void UIWindowManager::Open() {
  UIPopInOut* window = WindowPopIn.Get();
  UIPopInOut* entry = TaskbarPopIn.Get();
  if (!GetGameObject().ActiveSelf()) {
    // The objects go on before PopIn, because a panel's routines do not outlast its object being
    // switched off.
    if (window) window->GetGameObject().SetActive(true);
    if (entry) entry->GetGameObject().SetActive(true);
    if (window) window->PopIn();
    if (entry) {
      entry->PopIn();
      BringToFront(entry->Transform ? entry->Transform.Get() : &entry->GetTransform());
    }
  } else if (!open) {
    // A minimized window is still switched on, only shrunk to nothing, and its taskbar entry never
    // left, so the window alone pops in. A window already open is just brought to the front.
    if (window) window->PopIn();
  }
  open = true;
  MoveToFront();
}

void UIWindowManager::Minimize() {
  // Raised before the flag changes and before the pop-out starts, so a handler still finds the
  // window open; minimizing twice raises it once.
  if (open) OnHiding.Raise();
  if (auto* w = WindowPopIn.Get()) w->PopOut(false);
  open = false;
}

void UIWindowManager::Close() {
  if (open) OnHiding.Raise();
  // Unlike Minimize, this switches both objects off at the end, which sends the next Open down its
  // first branch.
  if (auto* w = WindowPopIn.Get()) w->PopOut(true);
  if (auto* e = TaskbarPopIn.Get()) e->PopOut(true);
  open = false;
}

void UIWindowManager::SetOpen(bool value) {
  if (value) Open();
  else Minimize();
}

void UIWindowManager::MoveToFront() { BringToFront(Transform.Get()); }

void UIWindowManager::UpdateFullscreenIcon() {
  // With draggable off the dragger refuses resizing as well as moving, so a maximized window stays
  // put.
  if (auto* d = Dragger.Get()) d->draggable = !maximized;
  if (auto* img = MaximizeImage.Get()) {
    const std::string& sprite = maximized ? MinimizeSprite : MaximizeSprite;
    // An empty sprite name leaves the present picture in place.
    if (!sprite.empty()) img->SetSprite(sprite);
  }
}

void UIWindowManager::Reanchor(Vec2 anchor) {
  ui::RectTransform* t = Transform.Get();
  // An anchored position counts from the anchors, so changing them alone could make the window
  // jump. Putting the world position back lets the animation start where the window is seen.
  const Vec3 world = t->Position();
  t->SetAnchors(anchor, anchor, false);
  t->SetPosition(world);
}

void UIWindowManager::SetRect(Vec2 position, Vec2 size) {
  ui::RectTransform* t = Transform.Get();
  t->SetAnchoredPosition(position);
  t->SetSizeWithCurrentAnchors(0, size.x);
  t->SetSizeWithCurrentAnchors(1, size.y);
}

void UIWindowManager::ToggleFullscreen() {
  ui::RectTransform* t = Transform.Get();
  if (!t) return;
  maximized = !maximized;
  Vec2 toPosition, toSize;
  if (maximized) {
    // Taken before Reanchor, while the position still counts from the normal anchors. The way back
    // sets centred anchors, so the normal state has to use those too.
    previousPosition = t->AnchoredPosition();
    previousSize = t->Size();
    Reanchor({0, 1});
    const Vec2 area = AreaSize();
    // Measured from the area's top left corner with y upward: an area of 1920 x 1080 gives (960,
    // -540), its middle, which fits a window with a centred pivot.
    toPosition = {area.x * 0.5f, area.y * -0.5f};
    toSize = area;
  } else {
    Reanchor({0.5f, 0.5f});
    toPosition = previousPosition;
    toSize = previousSize;
  }
  StartRoutine(AnimateTransform(toPosition, toSize, kFullscreenDuration, [this] { UpdateFullscreenIcon(); }));
}

engine::Routine UIWindowManager::AnimateTransform(Vec2 toPosition, Vec2 toSize, float duration,
                                                  std::function<void()> onFinished) {
  float timer = 0;
  const Utils::EaseFunction ease = Utils::Easing::GetEasingFunction(Utils::EaseType::EaseOutCubic);
  ui::RectTransform* t = Transform.Get();
  // Read when the routine starts, so the new anchors must already be set; start and target then
  // count from the same point.
  const Vec2 fromPosition = t->AnchoredPosition();
  const Vec2 fromSize = t->Size();
  for (;;) {
    if (timer >= duration) {
      // Sets the targets themselves, so no rounding is left over, and only then runs the callback.
      SetRect(toPosition, toSize);
      if (onFinished) onFinished();
      co_return;
    }
    const float p = duration > 0 ? std::clamp(timer / duration, 0.0f, 1.0f) : 0.0f;
    const float e = std::clamp(ease(0, 1, p), 0.0f, 1.0f);
    SetRect(fromPosition + (toPosition - fromPosition) * e, fromSize + (toSize - fromSize) * e);
    co_await engine::WaitFrame{};
    timer += engine::Time::DeltaTime();
  }
}

void UIWindowManager::SetOpenImmediate(bool value) {
  if (value) {
    if (auto* w = WindowPopIn.Get()) w->PopInImmediate();
    if (auto* e = TaskbarPopIn.Get()) e->PopInImmediate();
  } else if (auto* w = WindowPopIn.Get()) {
    // The taskbar entry stays as it is, as with Minimize.
    w->PopOutImmediate();
  }
  open = value;
}

void UIWindowManager::SetActive(bool active) {
  if (auto* w = WindowPopIn.Get()) w->GetGameObject().SetActive(active);
  if (auto* e = TaskbarPopIn.Get()) e->GetGameObject().SetActive(active);
}

void UIWindowManager::SetFullScreenImmediate(bool value) {
  maximized = value;
  if (value) {
    if (ui::RectTransform* t = Transform.Get()) {
      // No world position needs keeping here, since SetRect places the window outright. The saved
      // position and size are not touched, so a later restore uses what they already hold; passing
      // false leaves the rectangle unchanged.
      t->SetAnchors({0, 1}, {0, 1}, false);
      const Vec2 area = AreaSize();
      SetRect({area.x * 0.5f, area.y * -0.5f}, area);
    }
  }
  UpdateFullscreenIcon();
}

}  // namespace Varnholt::Strideon::UI
