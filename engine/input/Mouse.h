#pragma once
// The mouse: position in screen pixels (origin bottom-left, y up), motion and
// scroll since the last input update, five buttons. The operating system's cursor
// (shown, hidden, warped, confined to the window) goes through the input
// platform (InputPlatform.h), so tests need no window.
#include "engine/input/InputDevice.h"

namespace engine {

class Mouse : public InputDevice {
 public:
  Mouse();
  InputControl& Position() const { return *position_; }
  InputControl& Delta() const { return *delta_; }
  InputControl& Scroll() const { return *scroll_; }
  InputControl& LeftButton() const { return *left_; }
  InputControl& RightButton() const { return *right_; }
  InputControl& MiddleButton() const { return *middle_; }

  // The operating system's cursor, through the current input platform.
  static void SetCursorVisible(bool visible);
  static bool CursorVisible();
  // Moves the OS cursor to a point in the mouse's coordinates.
  static void WarpCursorPosition(Vec2 position);
  // Confines the cursor to the game window.
  static void SetWindowGrab(bool grab);

  // Motion and scroll go back to zero at every update.
  bool BeginUpdate(DeviceState& next) override;

 private:
  InputControl* position_;
  InputControl* delta_;
  InputControl* scroll_;
  InputControl* left_;
  InputControl* right_;
  InputControl* middle_;
};

}  // namespace engine
