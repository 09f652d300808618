#pragma once
// Shows one of the user's own media folders in the desktop's file manager: the videos
// folder (engine/io/UserFolders) or a folder inside it, and nothing else. The folder is
// handed to xdg-open as a file:// address in an argument vector, by fork and exec (no
// shell); the launching child is reaped at once, the file manager itself lives on its
// own. Nothing is opened in a headless run; a missing xdg-open is logged. Main thread.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class FolderOpener {
 public:
  // The argument vector for `folder`: {"xdg-open", "file://<percent-encoded path>"}.
  static std::vector<std::string> Arguments(const std::string& folder);
  // Whether `folder` is one that may be opened (the check Open makes).
  static bool IsAllowed(const std::string& folder);
  // Opens `folder`; false (with a logged line) when refused, headless or failed.
  static bool Open(const std::string& folder);
  // Test support: what runs an argument vector in place of fork and exec (none: the real one).
  static void SetLauncherForTests(std::function<bool(const std::vector<std::string>&)> launcher);
};

}  // namespace engine
