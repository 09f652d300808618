#pragma once
// Opens a web address in the system's browser, through SDL (no shell is involved).
// Only absolute http:// and https:// addresses without spaces or control characters are
// opened; nothing is opened in a headless run. Main thread only.
#include <functional>
#include <string>

namespace engine {

class UrlOpener {
 public:
  // Whether `url` is one that may be opened (the check Open makes).
  static bool IsAllowed(const std::string& url);
  // Why `url` may not be opened ("" when it may).
  static std::string RefusalReason(const std::string& url);
  // Opens `url`; false (with a logged warning) when refused, headless or failed. A refusal
  // names the reason and the address (control characters escaped, cut after 200 characters).
  static bool Open(const std::string& url);
  // Test support: what opens an allowed address in place of the platform (none: SDL).
  static void SetBackendForTests(std::function<bool(const std::string&)> backend);
};

}  // namespace engine
