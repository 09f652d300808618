#pragma once
// Short notices: a line of text at the bottom of the screen on an overlay canvas of its
// own for about two seconds of real time, above every other canvas. A newer notice
// replaces the one showing. Every text shown is also logged and kept (tests read them).
// Main thread only.
#include <string>
#include <vector>

namespace Varnholt::Strideon::Resources::Scripts {

class Toast {
 public:
  static constexpr float kSeconds = 2.0f;
  static void Show(const std::string& message);
  // Whether a notice is on screen now, and its text.
  static bool Showing();
  static std::string Current();
  // Every text shown since the start (or the last clear).
  static const std::vector<std::string>& History();
  static void ClearForTests();
};

}  // namespace Varnholt::Strideon::Resources::Scripts
