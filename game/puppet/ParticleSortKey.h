#pragma once
// A fluid particle's place in the sweep along the world x axis.
#include <cstdint>

namespace Varnholt::Strideon::Resources::Scripts {

struct ParticleSortKey {
  float X = 0;        // the particle's world x when the keys were cached
  int32_t Index = 0;  // the particle's index in its system's arrays

  // By X; equal X by Index, so that a sort gives the same order every time.
  friend bool operator<(const ParticleSortKey& a, const ParticleSortKey& b) {
    return a.X < b.X || (a.X == b.X && a.Index < b.Index);
  }
};

}  // namespace Varnholt::Strideon::Resources::Scripts
