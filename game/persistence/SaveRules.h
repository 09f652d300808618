#pragma once
// What stored save data may hold: slot keys, task codes and preview sizes that the
// save system accepts from callers and from files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace Varnholt::Strideon::IO {

// Eight capitals or digits, or the hidden time-attack slot.
bool IsValidSlotKey(std::string_view key);
// 1 to 64 letters, digits or underscores.
bool IsValidTaskCode(std::string_view code);
// 0 < width, height <= 8192 and exactly width * height * 4 bytes.
bool IsValidPreview(int64_t width, int64_t height, std::size_t bytes);

inline constexpr const char* kTimeAttackSlot = "TimeAttack";
inline constexpr int kMaxPreviewSide = 8192;
// Largest save file or cloud copy read (bytes).
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{1} << 30;

}  // namespace Varnholt::Strideon::IO
