/*
 * Keeps the layer matrix symmetric, and the ignored and joined pairs under a key that is the same
 * for either argument order.
 */
#include "engine/physics/PairFilter.h"

namespace engine::physics {

PairFilter::PairFilter() {
  for (uint32_t& row : matrix_) row = 0xffffffffu;
}

void PairFilter::SetLayersCollide(int a, int b, bool collide) {
  // Wraps into 0..31 as LayersCollide does, so layer 33 means layer 1.
  a &= 31;
  b &= 31;
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
}

bool PairFilter::Ignore(uint32_t a, uint32_t b) { return ignored_.insert(Key(a, b)).second; }

bool PairFilter::Restore(uint32_t a, uint32_t b) { return ignored_.erase(Key(a, b)) != 0; }

void PairFilter::ForgetCollider(uint32_t id) {
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    uint32_t lo = static_cast<uint32_t>(*it >> 32), hi = static_cast<uint32_t>(*it);
    if (lo == id || hi == id) it = ignored_.erase(it);
    else ++it;
  }
}

void PairFilter::RemoveJoined(uint32_t bodyA, uint32_t bodyB) {
  auto it = joined_.find(Key(bodyA, bodyB));
  // Counted per joint: with two between the bodies, the first removal leaves 1 and they stay
  // joined.
  if (it != joined_.end() && --it->second <= 0) joined_.erase(it);
}

}  // namespace engine::physics
