#pragma once
// Rich-text markup: <b>, <i>, <color=#RRGGBB[AA]> or <color=name>, <size=N> (pixels)
// or <size=N%> (of the size around it), <link="id">...</link>, each closed by its
// </tag>; &lt; &gt; &amp; stand for < > &. Tags close in the order they opened.
// A tag that is unknown, malformed, closes nothing open, or is nested too deep
// shows as text; tags left open end with the text. Sizes clamp to 1..512 pixels.
// Plain text (rich text off, as for untrusted strings) is taken as it stands.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool hasColor = false;  // false: the label's colour
  Vec4 color{1, 1, 1, 1};
  float size = 14;        // pixels
  int link = -1;          // index into the links, -1 outside links
  bool operator==(const TextStyle&) const = default;
};

struct TextSpan {
  std::string text;  // UTF-8, tags removed
  TextStyle style;
};

struct TextLink {
  std::string id;
  std::string text;
  int index = 0;  // its place among the label's links
};

struct ParsedText {
  std::vector<TextSpan> spans;
  std::vector<TextLink> links;
  std::string Plain() const;
};

class RichText {
 public:
  static constexpr int kMaxDepth = 16;
  static constexpr float kMinSize = 1, kMaxSize = 512;
  static ParsedText Parse(const std::string& text, float baseSize, bool rich);
  // Text that shows as it stands in a rich-text label.
  static std::string Escape(const std::string& text);
  // A colour name (red, green, ...) or #RRGGBB / #RRGGBBAA; false when it is neither.
  static bool ParseColor(const std::string& s, Vec4& out);
};

}  // namespace engine::ui
