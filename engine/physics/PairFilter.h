#pragma once
// Who may touch whom: the layer matrix and the pairs of colliders that game
// code told to ignore each other (kept in our own set, so repeating an ignore
// is harmless and one restore undoes it).

#include <cstdint>
#include <unordered_set>
#include <utility>

namespace engine::physics {

class SimBody;
class SimCollider;

class PairFilter {
 public:
  PairFilter();

  bool LayersCollide(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
  void SetLayersCollide(int a, int b, bool collide);

  // Returns whether the set changed.
  bool Ignore(uint32_t a, uint32_t b);
  bool Restore(uint32_t a, uint32_t b);
  bool IsIgnored(uint32_t a, uint32_t b) const { return ignored_.count(Key(a, b)) != 0; }
  bool AnyIgnored() const { return !ignored_.empty(); }
  void ForgetCollider(uint32_t id);


  static uint64_t Key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }

 private:
  uint32_t matrix_[32];
  std::unordered_set<uint64_t> ignored_;
};

}  // namespace engine::physics
