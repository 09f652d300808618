// The self-collision pass on the calling thread: the pair rule's edge cases, and the
// sweep against the brute-force pass over every later key.
#include "game/puppet/SelfCollisionJobs.h"

#include <cstring>

#include <gtest/gtest.h>

#include "engine/math/Random.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

using engine::Vec3;

struct Cloud {
  std::vector<Vec3> position, velocity;
  std::vector<float> size, life;
  ParticleArrays arrays;
  void Add(Vec3 p, Vec3 v, float s) {
    position.push_back(p);
    velocity.push_back(v);
    size.push_back(s);
    life.push_back(1);
  }
  ParticleArrays& Arrays() {
    arrays = {position.data(), velocity.data(), size.data(), life.data(), static_cast<int>(position.size()),
              static_cast<int>(position.size())};
    return arrays;
  }
  void Pass(float bounce, float maxDiameter, bool sweep = true) {
    std::vector<ParticleSortKey> keys;
    std::vector<SortedParticle> sorted;
    ParticleContactQueue queue;
    RunSelfCollisionPass(Arrays(), keys, sorted, queue, bounce, 1.0f, maxDiameter, sweep);
    EXPECT_EQ(queue.Count(), 0u);
  }
};

struct PairCase {
  const char* name;
  Vec3 pA, vA;
  float sA;
  Vec3 pB, vB;
  float sB;
  float bounce;
  Vec3 expectPA, expectVA, expectPB, expectVB;
};

TEST(SelfCollisionPairs, ResolveAsTheRuleSays) {
  // Diameter 1 each: touching at a distance of 1.
  const PairCase cases[] = {
      {"equal, overlapping by 0.1 and approaching at 1, bounce 0: pushed 0.05 each, normal speeds equal",
       {0, 0, 0}, {0.5f, 0, 0}, 1, {0.9f, 0, 0}, {-0.5f, 0, 0}, 1, 0,
       {-0.05f, 0, 0}, {0, 0, 0}, {0.95f, 0, 0}, {0, 0, 0}},
      {"equal and approaching, bounce 1: the velocities swap",
       {0, 0, 0}, {0.5f, 0, 0}, 1, {0.9f, 0, 0}, {-0.5f, 0, 0}, 1, 1,
       {-0.05f, 0, 0}, {-0.5f, 0, 0}, {0.95f, 0, 0}, {0.5f, 0, 0}},
      {"the same pair already parting: nothing moves",
       {0, 0, 0}, {-0.5f, 0, 0}, 1, {0.9f, 0, 0}, {0.5f, 0, 0}, 1, 0,
       {0, 0, 0}, {-0.5f, 0, 0}, {0.9f, 0, 0}, {0.5f, 0, 0}},
      {"at the very same point: skipped",
       {1, 2, 3}, {0, -1, 0}, 1, {1, 2, 3}, {0, 1, 0}, 1, 0,
       {1, 2, 3}, {0, -1, 0}, {1, 2, 3}, {0, 1, 0}},
      {"a particle of size 0: skipped",
       {0, 0, 0}, {1, 0, 0}, 1, {0.2f, 0, 0}, {-1, 0, 0}, 0, 0,
       {0, 0, 0}, {1, 0, 0}, {0.2f, 0, 0}, {-1, 0, 0}},
      {"apart: nothing",
       {0, 0, 0}, {1, 0, 0}, 1, {1.5f, 0, 0}, {-1, 0, 0}, 1, 0,
       {0, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {-1, 0, 0}},
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(c.name);
    Cloud cloud;
    cloud.Add(c.pA, c.vA, c.sA);
    cloud.Add(c.pB, c.vB, c.sB);
    cloud.Pass(c.bounce, 1.0f);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(cloud.position[0][k], c.expectPA[k], 1e-5f);
      EXPECT_NEAR(cloud.velocity[0][k], c.expectVA[k], 1e-5f);
      EXPECT_NEAR(cloud.position[1][k], c.expectPB[k], 1e-5f);
      EXPECT_NEAR(cloud.velocity[1][k], c.expectVB[k], 1e-5f);
    }
  }
}

TEST(SelfCollisionPairs, TheSmallerSphereTakesTheLargerShareOfPushAndSpeed) {
  Cloud cloud;
  cloud.Add({0, 0, 0}, {1, 0, 0}, 0.5f);    // small
  cloud.Add({0.6f, 0, 0}, {0, 0, 0}, 1.0f);  // large: overlap 0.75 - 0.6 = 0.15
  cloud.Pass(0, 1.0f);
  const float pushSmall = -cloud.position[0].x, pushLarge = cloud.position[1].x - 0.6f;
  EXPECT_NEAR(pushSmall + pushLarge, 0.15f, 1e-5f);
  EXPECT_GT(pushSmall, 4 * pushLarge);  // inverse masses 8 : 1
  const float dvSmall = 1 - cloud.velocity[0].x, dvLarge = cloud.velocity[1].x;
  EXPECT_NEAR(dvSmall / dvLarge, 8.0f, 1e-3f);
  EXPECT_NEAR(cloud.velocity[0].x, cloud.velocity[1].x, 1e-5f);  // bounce 0: no approach left
}

TEST(SelfCollisionPairs, ASweepStopsAtTheFirstKeyBeyondTheSizeBound) {
  // A grown particle (size 3) with a reach the bound (1) does not allow: the scan from it
  // stops at the non-touching key 1.2 further along and misses the one it overlaps.
  Cloud cloud;
  cloud.Add({0, 0, 0}, {1, 0, 0}, 3);
  cloud.Add({1.2f, 5, 0}, {0, 0, 0}, 0.5f);
  cloud.Add({1.3f, 0, 0}, {-1, 0, 0}, 0.5f);
  Cloud brute = cloud;
  cloud.Pass(0, 1.0f);
  EXPECT_EQ(cloud.position[2].x, 1.3f);
  brute.Pass(0, 1.0f, /*sweep=*/false);
  EXPECT_GT(brute.position[2].x, 1.3f);
}

// Random clouds whose sizes keep to the bound.
Cloud RandomCloud(uint64_t seed, int n, float extent, float maxSize) {
  engine::Random r(seed);
  Cloud c;
  for (int i = 0; i < n; ++i)
    c.Add({r.Range(0, extent), r.Range(0, extent * 0.3f), r.Range(0, extent)},
          {r.Range(-2, 2), r.Range(-2, 2), r.Range(-2, 2)}, r.Range(0, maxSize));
  return c;
}

bool SameBits(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0;
}

TEST(SelfCollisionSweep, GivesExactlyTheBruteForceContactsWithinTheSizeBound) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    const float maxSize = 0.1f;
    Cloud swept = RandomCloud(seed, 1500, 1.5f, maxSize);
    Cloud brute = swept;
    const std::vector<Vec3> before = swept.position;
    for (int pass = 0; pass < 3; ++pass) {
      swept.Pass(0.3f, maxSize);
      brute.Pass(0.3f, maxSize, /*sweep=*/false);
    }
    EXPECT_FALSE(SameBits(swept.position, before));  // something touched
    EXPECT_TRUE(SameBits(swept.position, brute.position));
    EXPECT_TRUE(SameBits(swept.velocity, brute.velocity));
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
