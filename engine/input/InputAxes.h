#pragma once
// Named axes polled by tools that read the mouse without an action map: "Mouse X" and
// "Mouse Y" are this input update's mouse motion in pixels (x right, y up) times the
// axis sensitivity (0.1 unless set). Any other name is logged once, as a warning, and
// reads 0. Without a mouse both axes read 0.
#include <string_view>

namespace engine {

float GetAxis(std::string_view name);

float AxisSensitivity();
// A value that is not finite is refused with a warning.
void SetAxisSensitivity(float sensitivity);

}  // namespace engine
