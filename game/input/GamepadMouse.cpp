/*
 * Turns a gamepad stick and click action into pointer motion and left-button state. The action
 * callbacks record the stick and the click, write the button and swap the system cursor for the
 * drag image; the pointer itself moves in OnAfterInputUpdate, which integrates the recorded stick
 * over the time since the previous pass. Awake fetches the controller that OnEnable switches on,
 * and OnDestroy takes back the handlers Awake added. virtualPosition ties the paths together: it
 * is the warp target, the image position and the starting point while the cursor is hidden or no
 * mouse exists.
 */
#include "game/input/GamepadMouse.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventSystem.h"
#include "game/input/InputControllers.h"
#include "game/input/MouseController.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::GamepadMouse, "GamepadMouse");

namespace Varnholt::Strideon::Gameplay::Controls {

void GamepadMouse::Visit(engine::FieldVisitor& v) {
  v.Field("sensitivity", sensitivity);
  v.Field("cursorDrag", cursorDrag);
  v.Field("fakeCursor", fakeCursor);
}

void GamepadMouse::SetActive(const engine::Ref<engine::ui::RectTransform>& r, bool on) {
  if (auto* t = r.Get()) t->GetGameObject().SetActive(on);
}

// Handlers are added here rather than in OnEnable, so switching the component off and on does not
// register them twice.
void GamepadMouse::Awake() {
  InputControllers::LoadBindingOverrides();
  mouseControls = &InputControllers::GetController<MouseController>(MouseController::kAssetName);
  MouseActions map = mouseControls->MouseMap();
  map.MoveCursor().performed.Add(this, &GamepadMouse::OnMoveCursorPerformed);
  map.MoveCursor().canceled.Add(this, &GamepadMouse::OnMoveCursorCanceled);
  map.CursorClick().performed.Add(this, &GamepadMouse::OnCursorClickPerformed);
  map.CursorClick().canceled.Add(this, &GamepadMouse::OnCursorClickCanceled);
  const engine::Vec2 centre(engine::Screen::Width() / 2, engine::Screen::Height() / 2);
  if (engine::Mouse* mouse = engine::InputSystem::Get().CurrentMouse())
    engine::InputSystem::Get().WriteControl(mouse->Position(), centre);
  else
    virtualPosition = centre;
}

void GamepadMouse::OnDestroy() {
  // Still null when Awake never ran, in which case no handler was added.
  if (!mouseControls) return;
  MouseActions map = mouseControls->MouseMap();
  map.MoveCursor().performed.Remove(this, &GamepadMouse::OnMoveCursorPerformed);
  map.MoveCursor().canceled.Remove(this, &GamepadMouse::OnMoveCursorCanceled);
  map.CursorClick().performed.Remove(this, &GamepadMouse::OnCursorClickPerformed);
  map.CursorClick().canceled.Remove(this, &GamepadMouse::OnCursorClickCanceled);
}

void GamepadMouse::OnEnable() {
  engine::InputSystem& in = engine::InputSystem::Get();
  if (mouseControls) mouseControls->MouseMap().Enable();
  in.onAfterUpdate.Add(this, &GamepadMouse::OnAfterInputUpdate);
  if (!in.CurrentMouse() && in.CurrentGamepad()) SetActive(fakeCursor, true);
  timerStart = in.Time();
  // Remembers this very event system with its setting, because another one may be current by the
  // time the component is disabled.
  if (auto* events = engine::ui::EventSystem::Current()) {
    navigationOff = events;
    navigationBefore = events->SendNavigationEvents;
    events->SendNavigationEvents = false;
  }
}

void GamepadMouse::OnDisable() {
  if (mouseControls) mouseControls->MouseMap().Disable();
  engine::InputSystem::Get().onAfterUpdate.Remove(this, &GamepadMouse::OnAfterInputUpdate);
  SetActive(fakeCursor, false);
  if (auto* events = dynamic_cast<engine::ui::EventSystem*>(navigationOff.Get())) {
    events->SendNavigationEvents = navigationBefore;
    // What the pointer clicked stays selected; with navigation back on, the pad's stick and
    // south button (now the puppet's foot and the camera's align) would move to and click it.
    events->SetSelectedGameObject(nullptr);
  }
  navigationOff.Reset();
}

void GamepadMouse::OnMoveCursorPerformed(const Context& c) {
  stickInput = c.ReadValue<engine::Vec2>();
  // Stick and click can begin in either order, so OnCursorClickPerformed makes the mirrored test;
  // whichever comes second shows the drag image.
  if (engine::InputSystem::Get().CurrentMouse() && clickHeld) {
    engine::Mouse::SetCursorVisible(false);
    SetActive(cursorDrag, true);
  }
}

void GamepadMouse::OnMoveCursorCanceled(const Context&) { stickInput = engine::Vec2(0.0f); }

// Needs a current mouse, which both callers check first. It starts from a copy of the whole state
// so that the other controls keep their values.
void GamepadMouse::WriteLeftButton(bool pressed) {
  engine::Mouse* mouse = engine::InputSystem::Get().CurrentMouse();
  engine::DeviceState record = mouse->CopyState();
  record[mouse->LeftButton().Slot()] = engine::Vec2(pressed ? 1.0f : 0.0f, 0.0f);
  engine::InputSystem::Get().WriteState(*mouse, record);
}

void GamepadMouse::OnCursorClickPerformed(const Context&) {
  engine::InputSystem& in = engine::InputSystem::Get();
  if (!in.HasFocus()) return;
  if (in.CurrentMouse()) {
    WriteLeftButton(true);
    if (glm::dot(stickInput, stickInput) > 0) {
      engine::Mouse::SetCursorVisible(false);
      SetActive(cursorDrag, true);
    }
  }
  clickHeld = true;
}

void GamepadMouse::OnCursorClickCanceled(const Context&) {
  engine::InputSystem& in = engine::InputSystem::Get();
  if (!in.HasFocus()) return;
  if (in.CurrentMouse()) {
    WriteLeftButton(false);
    engine::Mouse::SetCursorVisible(true);
    SetActive(cursorDrag, false);
    // While the cursor was hidden only the device position and the drag image moved, so the system
    // cursor is brought to where the drag ended.
    engine::Mouse::WarpCursorPosition(virtualPosition);
  }
  clickHeld = false;
}

void GamepadMouse::OnAfterInputUpdate() {
  engine::InputSystem& in = engine::InputSystem::Get();
  const double now = in.Time();
  if (!in.HasFocus() || !in.CurrentGamepad()) {
    // Time away does not count toward the next move.
    timerStart = now;
    return;
  }
  const float dt = static_cast<float>(now - timerStart);
  timerStart = now;
  const float w = static_cast<float>(engine::Screen::Width());
  const float h = static_cast<float>(engine::Screen::Height());
  // Pixels covered at full stick in this pass: sensitivity 10, height 1080 and 0.01 s give 108,
  // and half a stick gives 54. Height scales both axes, so the speed is the same in each
  // direction.
  const float k = sensitivity * h * dt;
  engine::Mouse* mouse = in.CurrentMouse();
  const bool moving = glm::dot(stickInput, stickInput) > 0;
  // A visible cursor may have been moved by the real mouse, so the step starts from the device; a
  // hidden one continues from the component's own position.
  const engine::Vec2 base = mouse && engine::Mouse::CursorVisible() ? mouse->Position().ReadVec2() : virtualPosition;
  virtualPosition = base + stickInput * k;
  virtualPosition.x = std::clamp(virtualPosition.x, 0.0f, w);
  virtualPosition.y = std::clamp(virtualPosition.y, 0.0f, h);
  if (mouse) {
    // Returning only after virtualPosition was updated lets it follow the real mouse while the
    // stick rests.
    if (!moving) return;
    in.WriteControl(mouse->Position(), virtualPosition);
    // The motion is the unclamped step: from x 1900 on a 1920 wide screen, a step of 108 gives
    // position 1920 but still reports 108.
    in.WriteControl(mouse->Delta(), stickInput * k);
    if (engine::Mouse::CursorVisible())
      engine::Mouse::WarpCursorPosition(virtualPosition);
    else if (auto* drag = cursorDrag.Get())
      drag->SetPosition({virtualPosition.x, virtualPosition.y, 0});
    return;
  }
  if (auto* fake = fakeCursor.Get()) fake->SetPosition({virtualPosition.x, virtualPosition.y, 0});
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
