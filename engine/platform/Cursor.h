#pragma once
// The pointer's cursor image: a picture with a hot spot, or the system's default arrow.
// In a window the picture's pixels become an SDL colour cursor, made once per picture
// and hot spot and kept; without one (headless runs, tests) only the requests are
// recorded. Main thread only.
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class Texture2D;

// Auto: the system draws the cursor where it can; ForceSoftware is taken as Auto here.
enum class CursorMode { Auto = 0, ForceSoftware = 1 };

struct CursorRequest {
  std::shared_ptr<const Texture2D> texture;  // none: the default cursor
  Vec2 hotspot{0};                           // pixels from the picture's top-left corner
  CursorMode mode = CursorMode::Auto;
};

class Cursor {
 public:
  // Shows `texture` as the cursor with its hot spot (clamped into the picture); none
  // returns to the default cursor.
  static void SetCursor(std::shared_ptr<const Texture2D> texture, Vec2 hotspot, CursorMode mode = CursorMode::Auto);
  // The default cursor: no picture, hot spot (0, 0).
  static void SetDefault() { SetCursor(nullptr, Vec2(0)); }
  // The last request, and how many were made since the last reset.
  static const CursorRequest& Current();
  static int RequestCount();
  // SDL cursors made and kept (a picture shown twice is made once).
  static int CachedCount();
  // Back to the default cursor; the kept cursors are freed and the count cleared.
  static void Reset();
};

}  // namespace engine
