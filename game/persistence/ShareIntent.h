#pragma once
// What a send intent carries: the action, the type, subject and text, the stream (an
// address given, else "file://" + the file path when a path is given at all, even an
// empty one), and the chooser's title when the chooser is used.
#include <optional>
#include <string>

namespace Varnholt::Strideon::Resources::Scripts {

struct ShareIntent {
  std::string action = "android.intent.action.SEND";
  std::string type;
  std::string subject;
  std::string text;
  std::optional<std::string> stream;
  std::optional<std::string> chooserTitle;

  static ShareIntent Make(const std::string& text, const std::string& subject, const std::optional<std::string>& uri,
                          const std::optional<std::string>& filePath, const std::string& mimeType, bool useChooser,
                          const std::string& chooserTitle);
  // One line for the log: every member, the stream as "none" when there is none.
  std::string Describe() const;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
