#pragma once
// The sandbox's figures of a headless run, for scenes with the drag tool:
//   "grabs"         bodies picked by touches and the pointer
//   "dragTravel"    metres the held pin points moved
//   "maxBodySpeed"  the fastest rigid body after any frame, in m/s
// Scenes without the drag tool add no fields.
#include <string>

namespace strideon::app {

class SandboxReport {
 public:
  // Once per frame, after it ran.
  void AfterFrame();
  // ", \"grabs\": ..." or nothing.
  std::string Fields() const;

 private:
  float maxBodySpeed_ = 0.0f;
};

}  // namespace strideon::app
