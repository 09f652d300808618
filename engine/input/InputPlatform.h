#pragma once
// What the input layer asks of the window system: the cursor's visibility, warping
// it, confining it to the window. The SDL pump installs an SDL implementation;
// until then (and in tests) the headless one records what was asked.
#include "engine/math/Math.h"

namespace engine {

class InputPlatform {
 public:
  virtual ~InputPlatform() = default;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual bool CursorVisible() const = 0;
  // A point in the mouse's coordinates (pixels, origin bottom-left).
  virtual void WarpCursor(Vec2 position) = 0;
  virtual void SetWindowGrab(bool grab) = 0;
  virtual bool WindowGrab() const = 0;
};

class HeadlessInputPlatform : public InputPlatform {
 public:
  void SetCursorVisible(bool visible) override { visible_ = visible; }
  bool CursorVisible() const override { return visible_; }
  void WarpCursor(Vec2 position) override {
    lastWarp_ = position;
    ++warpCount_;
  }
  void SetWindowGrab(bool grab) override { grab_ = grab; }
  bool WindowGrab() const override { return grab_; }

  Vec2 LastWarp() const { return lastWarp_; }
  int WarpCount() const { return warpCount_; }

 private:
  bool visible_ = true;
  bool grab_ = false;
  Vec2 lastWarp_{0.0f};
  int warpCount_ = 0;
};

}  // namespace engine
