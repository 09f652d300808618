/*
 * Tracks the highest body speed from frame to frame, while grabs and travel are read from the drag
 * tools only when the fields are written. Both look the tools up afresh and do nothing when there
 * are none.
 */
#include "app/SandboxReport.h"

#include <algorithm>
#include <cmath>

#include <cstdio>
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/sandbox/DragRigidbody.h"

namespace strideon::app {

using Varnholt::Strideon::Snippets::DragRigidbody;

namespace {
std::string Metres(float v) {
  char buf[32];
  // A value that is not finite becomes 0.000, which keeps the text valid JSON.
  std::snprintf(buf, sizeof buf, "%.3f", std::isfinite(v) ? v : 0.0f);
  return buf;
}
}  // namespace

void SandboxReport::AfterFrame() {
  if (engine::FindObjectsOfType<DragRigidbody>(true).empty()) return;
  // Takes in bodies that no tool holds as well; speeds of 3, 5 and 2 leave 5.
  for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) {
    const float speed = glm::length(body->Velocity());
    if (std::isfinite(speed)) maxBodySpeed_ = std::max(maxBodySpeed_, speed);
  }
}

std::string SandboxReport::Fields() const {
  auto tools = engine::FindObjectsOfType<DragRigidbody>(true);
  if (tools.empty()) return {};
  int grabs = 0;
  float travel = 0;
  for (DragRigidbody* d : tools) {
    grabs += d->Grabs();
    travel += d->DragTravel();
  }
  return ", \"grabs\": " + std::to_string(grabs) + ", \"dragTravel\": " + Metres(travel) +
         ", \"maxBodySpeed\": " + Metres(maxBodySpeed_);
}

}  // namespace strideon::app
