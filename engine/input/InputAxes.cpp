/*
 * Turns the current mouse's motion into a named axis value, scaled by one sensitivity shared by
 * all callers. Unknown names take a separate path that warns through a locked set of names already
 * seen.
 */
#include "engine/input/InputAxes.h"

#include <cmath>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"

namespace engine {

namespace {
constexpr float kDefaultSensitivity = 0.1f;
float sensitivity = kDefaultSensitivity;

// Names already reported; a bad name polled every frame logs once.
bool FirstReport(std::string_view name) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> seen;
  std::lock_guard<std::mutex> hold(lock);
  if (seen.find(name) != seen.end()) return false;
  seen.emplace(name);
  return true;
}
}  // namespace

float AxisSensitivity() { return sensitivity; }

void SetAxisSensitivity(float s) {
  // A NaN or infinity would spread into every later reading. Zero and negative values are
  // accepted; a negative one reverses both axes.
  if (!std::isfinite(s)) {
    Log::Warning("axis sensitivity " + std::to_string(s) + " refused: not a finite number");
    return;
  }
  sensitivity = s;
}

float GetAxis(std::string_view name) {
  // The comparison is exact, so "mouse x" counts as an unknown name.
  const bool x = name == "Mouse X";
  if (!x && name != "Mouse Y") {
    if (FirstReport(name)) Log::Warning("input axis \"" + std::string(name) + "\" is not set up; it reads 0");
    return 0.0f;
  }
  Mouse* mouse = InputSystem::Get().CurrentMouse();
  if (!mouse) return 0.0f;
  const Vec2 delta = mouse->Delta().ReadVec2();
  // With sensitivity 0.1, a motion of 30 pixels reads as 3.
  return (x ? delta.x : delta.y) * sensitivity;
}

}  // namespace engine
