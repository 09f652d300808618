/*
 * Holds the yes-or-no checks that keep slot keys, task codes and picture sizes within bounds
 * before they become store keys, file names or buffers.
 */
#include "game/persistence/SaveRules.h"

namespace Varnholt::Strideon::IO {

bool IsValidSlotKey(std::string_view key) {
  if (key == kTimeAttackSlot) return true;
  if (key.size() != 8) return false;
  for (char c : key)
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsValidTaskCode(std::string_view code) {
  if (code.empty() || code.size() > 64) return false;
  for (char c : code)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

bool IsValidPreview(int64_t width, int64_t height, std::size_t bytes) {
  if (width <= 0 || height <= 0 || width > kMaxPreviewSide || height > kMaxPreviewSide) return false;
  // The sides are bounded first, so the product is at most 8192 * 8192 * 4 = 268435456 and cannot
  // overflow.
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u == bytes;
}

}  // namespace Varnholt::Strideon::IO
