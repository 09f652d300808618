#pragma once
// The screenshot key: with captureOnF12 on, each press of F12 takes one shot in the first
// frame in which the key is seen up again (its own per-frame hook, so it also works while
// the clock is paused). The screen is drawn again at `scale` times its size (supersampled,
// 1..8, lowered to what the device can draw) and saved as a PNG file in the "Strideon"
// folder of the player's pictures folder.
//
// The name is screenshotName + ".png", or with uniqueName on screenshotName + "_HH_mm_ss.png"
// (local time). A screenshotName outside [A-Za-z0-9_-]{1,64} is replaced by "screenshot" with
// a warning. With uniqueName on, a name already taken (on disk or by a shot still being
// written) gets "_2", "_3" and so on before ".png"; with it off, the one file is replaced
// each time, and the log says so. The picture is encoded and written on a worker thread,
// through a temporary file renamed over the target, so a failed write leaves no partial
// file (it is logged as an error and the game goes on). Headless runs capture nothing and
// log why.
#include <ctime>
#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Utils {

class Screenshot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Screenshot")

  static constexpr const char* kDefaultName = "screenshot";
  static constexpr int kMaxScale = 8;

  std::string screenshotName = kDefaultName;
  bool uniqueName = false;
  bool captureOnF12 = false;
  int scale = 1;

  void Update() override;
  void TakeScreenshot();

  bool CaptureKeyHeld() const { return captureKeyHeld; }

  // The file name for `base` at local time `now` ("screenshot_09_05_03.png" with uniqueName).
  static std::string FileName(const std::string& base, bool unique, const std::tm& now);
  static bool ValidName(const std::string& name);
  // The folder shots go to: <pictures>/Strideon.
  static std::string Folder();
  // Waits until the shots being written are on disk (false when `milliseconds` passed first).
  static bool WaitForWrites(int milliseconds);
  // The local time used for names; tests set a fixed one (null: the real clock).
  static void SetClockForTests(std::function<std::tm()> clock);

  void Visit(engine::FieldVisitor& v) override;

 private:
  bool captureKeyHeld = false;
};

}  // namespace Varnholt::Utils
