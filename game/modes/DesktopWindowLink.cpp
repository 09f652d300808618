#include "game/modes/DesktopWindowLink.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::DesktopWindowLink, "DesktopWindowLink");

namespace Varnholt::Strideon::Gameplay::Managers {

engine::ui::RectTransform* DesktopWindowLink::Rect() {
  return dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

engine::ui::RectTransform* DesktopWindowLink::AreaRect() {
  if (auto* area = Area.Get()) return area;
  return dynamic_cast<engine::ui::RectTransform*>(GetTransform().Parent());
}

void DesktopWindowLink::ApplyShown() {
  engine::ui::CanvasGroup* group = GetGameObject().GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = GetGameObject().AddComponent<engine::ui::CanvasGroup>();
  group->SetAlpha(open ? 1.0f : 0.0f);
  group->BlocksRaycasts = open;
  group->Interactable = open;
}

void DesktopWindowLink::OnEnable() {
  ApplyShown();
  enabledFrame_ = engine::Time::FrameCount();
}

bool DesktopWindowLink::LaidOut() const { return engine::Time::FrameCount() > enabledFrame_ + 1; }

void DesktopWindowLink::LateUpdate() {
  if (fillPending_ && maximized) SetFullScreenImmediate(true);
  if (clampPending_) ClampToArea();
}

void DesktopWindowLink::Open() {
  if (!GetGameObject().ActiveSelf()) SetActive(true);
  open = true;
  ApplyShown();
  GetTransform().SetSiblingIndex(static_cast<int>(GetTransform().Parent() ? GetTransform().Parent()->Children().size() : 0));
}

void DesktopWindowLink::SetOpenImmediate(bool o) {
  open = o;
  ApplyShown();
}

void DesktopWindowLink::SetActive(bool active) {
  GetGameObject().SetActive(active);
  if (auto* entry = TaskbarEntry.Get()) entry->SetActive(active);
}

void DesktopWindowLink::SetFullScreenImmediate(bool m) {
  maximized = m;
  engine::ui::RectTransform* rect = Rect();
  engine::ui::RectTransform* area = AreaRect();
  if (!m || !rect || !area) return;
  const engine::Vec2 size = area->Size();
  // Not laid out yet: filled once it is.
  if (!LaidOut()) {
    fillPending_ = true;
    return;
  }
  fillPending_ = false;
  rect->SetAnchors({0, 1}, {0, 1}, false);
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({size.x / 2, -size.y / 2});
  rect->SetSizeDelta(size);
}

void DesktopWindowLink::ToggleFullscreen() {
  engine::ui::RectTransform* rect = Rect();
  if (!rect) return;
  if (!maximized) {
    previousPosition = rect->AnchoredPosition();
    previousSize = rect->SizeDelta();
    SetFullScreenImmediate(true);
  } else {
    maximized = false;
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}, false);
    rect->SetAnchoredPosition(previousPosition);
    rect->SetSizeDelta(previousSize);
    ClampToArea();
  }
}

void DesktopWindowLink::ClampToArea() {
  engine::ui::RectTransform* rect = Rect();
  engine::ui::RectTransform* area = AreaRect();
  if (!rect || !area || maximized) return;
  // The window's corners in the area's space, pulled back inside as a drag would stop them.
  const engine::Vec2 areaSize = area->Size(), size = rect->Size();
  // The area is laid out once the desktop's canvas has had a frame: until then its size is
  // not the screen's.
  if (!LaidOut()) {
    clampPending_ = true;
    return;
  }
  clampPending_ = false;
  const engine::Vec2 anchor = (rect->AnchorMin() + rect->AnchorMax()) * 0.5f;
  const engine::Vec2 pivot = rect->Pivot();
  engine::Vec2 p = rect->AnchoredPosition();
  // Left-bottom corner relative to the area's lower-left corner.
  const engine::Vec2 origin = anchor * areaSize - pivot * size;
  for (int axis = 0; axis < 2; ++axis) {
    const float low = origin[axis] + p[axis];
    const float most = std::max(0.0f, areaSize[axis] - size[axis]);
    const float clamped = std::clamp(low, 0.0f, most);
    p[axis] += clamped - low;
  }
  rect->SetAnchoredPosition(p);
}

void DesktopWindowLink::Close() {
  hiding_.Raise();
  SetOpenImmediate(false);
  SetActive(false);
}

void DesktopWindowLink::Minimize() {
  hiding_.Raise();
  SetOpenImmediate(false);
}

void DesktopWindowLink::Visit(engine::FieldVisitor& v) {
  v.Field("Area", Area);
  v.Field("TaskbarEntry", TaskbarEntry);
  v.Field("open", open);
  v.Field("maximized", maximized);
  v.Field("previousPosition", previousPosition);
  v.Field("previousSize", previousSize);
}

namespace {
struct WindowLinkMethods {
  WindowLinkMethods() {
    using engine::ui::UiMethods;
    auto on = [](void (DesktopWindowLink::*op)()) {
      return [op](engine::Component& c, const engine::ui::EventArg&) { (static_cast<DesktopWindowLink&>(c).*op)(); };
    };
    UiMethods::Register("DesktopWindowLink", "Open", on(&DesktopWindowLink::Open));
    UiMethods::Register("DesktopWindowLink", "Close", on(&DesktopWindowLink::Close));
    UiMethods::Register("DesktopWindowLink", "Minimize", on(&DesktopWindowLink::Minimize));
    UiMethods::Register("DesktopWindowLink", "ToggleFullscreen", on(&DesktopWindowLink::ToggleFullscreen));
  }
} gWindowLinkMethods;
}  // namespace

}  // namespace Varnholt::Strideon::Gameplay::Managers
