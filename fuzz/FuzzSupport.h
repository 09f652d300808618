#pragma once
// What every fuzz target shares: a private folder for config, data and state (a fuzz
// run never touches the player's own files), a quiet log and a headless engine.
#include <cstddef>
#include <cstdint>
#include <string>

namespace strideon::fuzz {

// Called once before the first input.
void SetUp();

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace strideon::fuzz
