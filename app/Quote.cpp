/*
 * Copies the kept part byte by byte; the limit counts input bytes, so escapes, quotes and dots can
 * make the result longer than `keep`.
 */
#include "app/Quote.h"

#include <cstdio>

namespace strideon::app {

std::string Quote(const std::string& text, std::size_t keep) {
  std::string out = "'";
  const std::size_t n = text.size() > keep ? keep : text.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (n < text.size()) out += "...";
  return out + "'";
}

}  // namespace strideon::app
