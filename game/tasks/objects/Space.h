#pragma once
// The space a level object's setting is read in: World, along the world axes; Self, along
// the object's own axes or relative to its parent (each component says which).
#include <cstdint>
#include <utility>

namespace Varnholt::Strideon::Snippets {

enum class Space { World = 0, Self = 1 };
constexpr std::pair<int64_t, int64_t> EnumLimits(Space) { return {0, 1}; }

}  // namespace Varnholt::Strideon::Snippets
