/*
 * Declares the mouse's controls, returns its per-update values to rest, and passes cursor requests
 * on to the input platform.
 */
#include "engine/input/Mouse.h"

#include "engine/input/InputSystem.h"

namespace engine {

Mouse::Mouse() : InputDevice("Mouse", "Mouse") {
  position_ = &AddLeaf("position", "Position", "", ControlType::Vector2);
  position_->SetNoisy(true);
  delta_ = &AddLeaf("delta", "Delta", "", ControlType::Vector2);
  delta_->SetNoisy(true);
  scroll_ = &AddLeaf("scroll", "Scroll", "", ControlType::Vector2);
  left_ = &AddLeaf("leftButton", "Left Button", "LMB", ControlType::Button);
  right_ = &AddLeaf("rightButton", "Right Button", "RMB", ControlType::Button);
  middle_ = &AddLeaf("middleButton", "Middle Button", "MMB", ControlType::Button);
  AddLeaf("forwardButton", "Forward", "", ControlType::Button);
  AddLeaf("backButton", "Back", "", ControlType::Button);
  // Comes after the leaf exists, since the children are built on the scroll control.
  AddVectorChildren(*scroll_);
}

// Position and buttons are left alone because they persist between updates. The result is true
// only if a slot was not already zero, so an idle mouse reports no change.
bool Mouse::BeginUpdate(DeviceState& next) {
  bool changed = false;
  for (const InputControl* c : {delta_, scroll_}) {
    if (next[c->Slot()] != Vec2(0.0f)) {
      next[c->Slot()] = Vec2(0.0f);
      changed = true;
    }
  }
  return changed;
}

// The platform is looked up on each call, so one installed later takes effect at once.
void Mouse::SetCursorVisible(bool visible) { InputSystem::Get().Platform().SetCursorVisible(visible); }
bool Mouse::CursorVisible() { return InputSystem::Get().Platform().CursorVisible(); }
void Mouse::WarpCursorPosition(Vec2 position) { InputSystem::Get().Platform().WarpCursor(position); }
void Mouse::SetWindowGrab(bool grab) { InputSystem::Get().Platform().SetWindowGrab(grab); }

}  // namespace engine
