#pragma once
// Who may touch whom: the layer matrix, pairs of colliders that game code
// told to ignore each other (kept in our own set, so repeating an ignore is
// harmless and one restore undoes it), and bodies joined by a joint.

#include <cstdint>
#include <map>
#include <set>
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

  void AddJoined(uint32_t bodyA, uint32_t bodyB) { ++joined_[Key(bodyA, bodyB)]; }
  void RemoveJoined(uint32_t bodyA, uint32_t bodyB);
  bool Joined(uint32_t bodyA, uint32_t bodyB) const { return joined_.count(Key(bodyA, bodyB)) != 0; }

  static uint64_t Key(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
  }

 private:
  uint32_t matrix_[32];
  std::set<uint64_t> ignored_;
  std::map<uint64_t, int> joined_;
};

}  // namespace engine::physics
