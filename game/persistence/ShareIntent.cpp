/*
 * Fills a plain record from the caller's choices and renders it as one line of text; nothing here
 * sends it.
 */
#include "game/persistence/ShareIntent.h"

namespace Varnholt::Strideon::Resources::Scripts {

ShareIntent ShareIntent::Make(const std::string& text, const std::string& subject,
                              const std::optional<std::string>& uri, const std::optional<std::string>& filePath,
                              const std::string& mimeType, bool useChooser, const std::string& chooserTitle) {
  ShareIntent i;
  i.type = mimeType;
  i.subject = subject;
  i.text = text;
  if (uri && !uri->empty())
    i.stream = *uri;
  else if (filePath)
    i.stream = "file://" + *filePath;
  // An unset title means sending directly, so an empty title with `useChooser` still goes through
  // the chooser.
  if (useChooser) i.chooserTitle = chooserTitle;
  return i;
}

std::string ShareIntent::Describe() const {
  auto q = [](const std::string& s) { return "\"" + s + "\""; };
  return "share: action " + action + ", type " + q(type) + ", subject " + q(subject) + ", text " + q(text) +
         ", stream " + (stream ? q(*stream) : std::string("none")) +
         (chooserTitle ? ", through the chooser " + q(*chooserTitle) : std::string(", directly"));
}

}  // namespace Varnholt::Strideon::Resources::Scripts
