/*
 * Splits marked-up text into spans of one style each and collects the links it contains. Parse
 * walks the text once, gathering characters in a pending string that is emitted under the current
 * style just before that style changes. Opening tags push the style they replace on a stack and
 * closing tags restore it, so tags must nest. A tag that is unknown, malformed, wrongly closed or
 * too deep remains visible as text. Escape prepares plain text so that Parse gives it back
 * unchanged.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace engine::ui {

std::string ParsedText::Plain() const {
  std::string s;
  for (auto& sp : spans) s += sp.text;
  return s;
}

static int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Names must match exactly, in lower case. On false, out is left as it was.
bool RichText::ParseColor(const std::string& s, Vec4& out) {
  static const std::map<std::string, uint32_t> kNames = {
      {"aqua", 0x00ffffff},  {"black", 0x000000ff},     {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
      {"cyan", 0x00ffffff},  {"darkblue", 0x0000a0ff},  {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
      {"grey", 0x808080ff},  {"gray", 0x808080ff},      {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
      {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},  {"navy", 0x000080ff},    {"olive", 0x808000ff},
      {"orange", 0xffa500ff}, {"purple", 0x800080ff},   {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},
      {"teal", 0x008080ff},  {"white", 0xffffffff},     {"yellow", 0xffff00ff}};
  uint32_t v = 0;
  if (!s.empty() && s[0] == '#') {
    if (s.size() != 7 && s.size() != 9) return false;
    for (size_t i = 1; i < s.size(); ++i) {
      const int h = Hex(s[i]);
      if (h < 0) return false;
      v = v * 16 + static_cast<uint32_t>(h);
    }
    // Six digits get full alpha: #ff8000 becomes 0xff8000ff, which gives red 1, green 128 / 255,
    // blue 0 and alpha 1.
    if (s.size() == 7) v = v * 256 + 255;
  } else {
    auto it = kNames.find(s);
    if (it == kNames.end()) return false;
    v = it->second;
  }
  out = Vec4((v >> 24) & 255, (v >> 16) & 255, (v >> 8) & 255, v & 255) / 255.0f;
  return true;
}

static bool ParseNumber(const std::string& s, float& out) {
  if (s.empty() || s.size() > 12) return false;
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  // The whole string must be used up, so 12px fails at the p; inf and nan are turned away too.
  if (end != s.c_str() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

ParsedText RichText::Parse(const std::string& text, float baseSize, bool rich) {
  ParsedText out;
  TextStyle base;
  base.size = std::clamp(std::isfinite(baseSize) ? baseSize : 14.0f, kMinSize, kMaxSize);
  // Plain text becomes one span with tags and entities left as written, and empty text gives no
  // span.
  if (!rich) {
    if (!text.empty()) out.spans.push_back({text, base});
    return out;
  }
  enum class Kind { Bold, Italic, Color, Size, Link };
  struct Open {
    Kind kind;
    TextStyle before;
  };
  std::vector<Open> stack;
  TextStyle style = base;
  // Text in the style of the last span joins it, so a tag shown as text does not split a span.
  // Inside a link the text is also added to the link's own entry.
  auto emit = [&](const std::string& s) {
    if (s.empty()) return;
    if (style.link >= 0) out.links[style.link].text += s;
    if (!out.spans.empty() && out.spans.back().style == style) out.spans.back().text += s;
    else out.spans.push_back({s, style});
  };
  auto close = [&](Kind k) {
    if (stack.empty() || stack.back().kind != k) return false;
    style = stack.back().before;
    stack.pop_back();
    return true;
  };
  size_t i = 0;
  std::string pending;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '&') {
      static const std::pair<const char*, char> kEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
      bool matched = false;
      for (auto& [name, ch] : kEntities) {
        const size_t n = std::char_traits<char>::length(name);
        // Each entity is decoded once and the result is not read again, so &amp;lt; becomes &lt;
        // and not a bracket.
        if (text.compare(i, n, name) == 0) {
          pending += ch;
          i += n;
          matched = true;
          break;
        }
      }
      if (!matched) pending += text[i++];
      continue;
    }
    if (c != '<') {
      pending += text[i++];
      continue;
    }
    const size_t end = text.find('>', i + 1);
    const size_t nextOpen = text.find('<', i + 1);
    // In a < b <i>c</i> the first bracket meets another opening one before any closing one, so it
    // is plain text and the italic tag still works.
    if (end == std::string::npos || (nextOpen != std::string::npos && nextOpen < end) || end - i > 256) {
      pending += text[i++];
      continue;
    }
    const std::string tag = text.substr(i + 1, end - i - 1);
    bool ok = false;
    TextStyle next = style;
    Kind kind = Kind::Bold;
    bool opening = true;
    if (tag == "b") {
      kind = Kind::Bold;
      next.bold = ok = true;
    } else if (tag == "i") {
      kind = Kind::Italic;
      next.italic = ok = true;
    } else if (tag.rfind("color=", 0) == 0) {
      kind = Kind::Color;
      std::string v = tag.substr(6);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      Vec4 col;
      if (ParseColor(v, col)) {
        next.hasColor = true;
        next.color = col;
        ok = true;
      }
    } else if (tag.rfind("size=", 0) == 0) {
      kind = Kind::Size;
      std::string v = tag.substr(5);
      const bool percent = !v.empty() && v.back() == '%';
      if (percent) v.pop_back();
      float n;
      if (ParseNumber(v, n)) {
        // A percentage refers to the size around the tag: 150% inside 20 gives 30, and 50% nested
        // in that gives 15, before the limits apply.
        next.size = std::clamp(percent ? style.size * n / 100.0f : n, kMinSize, kMaxSize);
        ok = true;
      }
    } else if (tag.rfind("link=", 0) == 0) {
      kind = Kind::Link;
      std::string v = tag.substr(5);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      // Links do not nest; an opening link tag inside a link is shown as text.
      if (style.link < 0 && v.find('"') == std::string::npos) {
        next.link = static_cast<int>(out.links.size());
        ok = true;
        // The text before the link is emitted while the old style still holds, so it does not
        // count as link text.
        emit(pending);
        pending.clear();
        out.links.push_back({v, "", next.link});
      }
    } else if (!tag.empty() && tag[0] == '/') {
      opening = false;
      static const std::map<std::string, Kind> kClose = {
          {"/b", Kind::Bold}, {"/i", Kind::Italic}, {"/color", Kind::Color}, {"/size", Kind::Size}, {"/link", Kind::Link}};
      auto it = kClose.find(tag);
      // Only the innermost open tag can be closed. In <b><i>x</b> the last tag is shown as text,
      // and both styles last until the end.
      if (it != kClose.end() && !stack.empty() && stack.back().kind == it->second) {
        emit(pending);
        pending.clear();
        ok = close(it->second);
      }
    }
    if (ok && opening && static_cast<int>(stack.size()) >= kMaxDepth) {
      ok = false;
      // The entry was added above before the depth was known, so it is removed again to keep link
      // indexes matching.
      if (kind == Kind::Link) out.links.pop_back();
    }
    if (!ok) {
      pending += text.substr(i, end - i + 1);  // shown as it stands
      i = end + 1;
      continue;
    }
    if (opening) {
      emit(pending);
      pending.clear();
      stack.push_back({kind, style});
      style = next;
    }
    i = end + 1;
  }
  emit(pending);
  return out;
}

std::string RichText::Escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Going character by character keeps the ampersands added here from being escaped again; a<b
  // becomes a&lt;b.
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

}  // namespace engine::ui
