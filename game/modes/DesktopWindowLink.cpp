/*
 * Presents a UIWindowManager as the desktop's window interface, and puts off geometry work that
 * needs the area's real size. Queries and simple commands pass straight to Window(); maximising
 * and clamping also check LaidOut() and leave a pending flag while it is false. LateUpdate retries
 * what is pending and, once laid out, refits the window when the area's size changes.
 */
#include "game/modes/DesktopWindowLink.h"

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UIWindowDragger.h"
#include "game/ui/windows/UIWindowManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::DesktopWindowLink, "DesktopWindowLink");

namespace Varnholt::Strideon::Gameplay::Managers {

UI::UIWindowManager* DesktopWindowLink::Window() const {
  // The authored reference wins and a manager on the same object is the fallback. The result may
  // still be null, so callers check it.
  if (auto* m = Manager.Get()) return m;
  return GetGameObject().GetComponent<UI::UIWindowManager>();
}

engine::ui::RectTransform* DesktopWindowLink::Rect() {
  UI::UIWindowManager* w = Window();
  if (w && w->Transform.Get()) return w->Transform.Get();
  return dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
}

bool DesktopWindowLink::IsOpen() const {
  const UI::UIWindowManager* w = Window();
  return w && w->open && GetGameObject().ActiveSelf();
}

bool DesktopWindowLink::IsMaximized() const {
  const UI::UIWindowManager* w = Window();
  return w && w->maximized;
}

engine::Vec2 DesktopWindowLink::PreviousPosition() const {
  const UI::UIWindowManager* w = Window();
  return w ? w->previousPosition : engine::Vec2(0);
}

engine::Vec2 DesktopWindowLink::PreviousSize() const {
  const UI::UIWindowManager* w = Window();
  return w ? w->previousSize : engine::Vec2(0);
}

void DesktopWindowLink::SetPrevious(engine::Vec2 position, engine::Vec2 size) {
  if (UI::UIWindowManager* w = Window()) {
    w->previousPosition = position;
    w->previousSize = size;
  }
}

void DesktopWindowLink::Open() {
  if (UI::UIWindowManager* w = Window()) w->Open();
}

void DesktopWindowLink::SetOpenImmediate(bool open) {
  if (UI::UIWindowManager* w = Window()) w->SetOpenImmediate(open);
}

void DesktopWindowLink::SetActive(bool active) {
  if (UI::UIWindowManager* w = Window()) w->SetActive(active);
}

engine::Event<>* DesktopWindowLink::Hiding() {
  UI::UIWindowManager* w = Window();
  return w ? &w->OnHiding : nullptr;
}

// Enabled in frame 10, LaidOut() first holds in frame 12; another enable starts the wait again.
void DesktopWindowLink::OnEnable() { enabledFrame_ = engine::Time::FrameCount(); }

// The area has its screen size once the desktop's canvas has had a frame.
bool DesktopWindowLink::LaidOut() const { return engine::Time::FrameCount() > enabledFrame_ + 1; }

void DesktopWindowLink::LateUpdate() {
  // A retry works the flag out again, so it repeats each frame until LaidOut() holds.
  // IsMaximized() is asked because the window may have left that state in between.
  if (fillPending_ && IsMaximized()) SetFullScreenImmediate(true);
  if (clampPending_) ClampToArea();
  // A screen of another shape gives the area another size (also while the window was
  // hidden): a maximised window fills it again, any other comes back inside it.
  UI::UIWindowManager* w = Window();
  if (!w || !LaidOut()) return;
  const engine::Vec2 area = w->AreaSize();
  // A zero lastArea_ means no size has been recorded yet, so the first measurement only sets the
  // baseline.
  if (lastArea_ != engine::Vec2(0) && area != lastArea_) {
    if (IsMaximized()) SetFullScreenImmediate(true);
    else ClampToArea();
  }
  lastArea_ = area;
}

void DesktopWindowLink::SetFullScreenImmediate(bool maximized) {
  UI::UIWindowManager* w = Window();
  if (!w) return;
  // The manager is called at once in either case; the flag only asks LateUpdate to do it again
  // with the real area.
  fillPending_ = maximized && !LaidOut();
  w->SetFullScreenImmediate(maximized);
}

void DesktopWindowLink::ClampToArea() {
  if (IsMaximized()) return;
  clampPending_ = !LaidOut();
  if (clampPending_) return;
  UI::UIWindowManager* w = Window();
  UI::UIWindowDragger* dragger = w ? w->Dragger.Get() : nullptr;
  // The manager's dragger comes first, then one on this object; with neither, the window stays
  // where it is.
  if (!dragger) dragger = GetGameObject().GetComponent<UI::UIWindowDragger>();
  if (dragger) dragger->ClampToArea();
}

void DesktopWindowLink::Visit(engine::FieldVisitor& v) { v.Field("Manager", Manager); }

}  // namespace Varnholt::Strideon::Gameplay::Managers
