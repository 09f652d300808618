// The self-collision pass on the calling thread: the pair rule's edge cases, and the
// sweep against the brute-force pass over every later key.
#include "game/puppet/SelfCollisionJobs.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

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
  void Pass(float bounce, float maxDiameter, PairSearch search = PairSearch::Sweep, float columnScale = 1.5f) {
    SelfCollisionBuffers buffers;
    RunSelfCollisionPass(Arrays(), buffers, bounce, 1.0f, maxDiameter, search, columnScale);
    EXPECT_EQ(buffers.contactQueue.Count(), 0u);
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
      {"overlapping by less than the distance's rounding (the push rounds to zero): skipped, no NaN",
       {0.284685344f, 0.173074916f, 0.644010782f}, {1, 0, 0}, 0.101415202f, {0.5f, 0.25f, 0.75f}, {-1, 0, 0},
       0.402614921f, 0,
       {0.284685344f, 0.173074916f, 0.644010782f}, {1, 0, 0}, {0.5f, 0.25f, 0.75f}, {-1, 0, 0}},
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
  brute.Pass(0, 1.0f, PairSearch::BruteForce);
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
      brute.Pass(0.3f, maxSize, PairSearch::BruteForce);
    }
    EXPECT_FALSE(SameBits(swept.position, before));  // something touched
    EXPECT_TRUE(SameBits(swept.position, brute.position));
    EXPECT_TRUE(SameBits(swept.velocity, brute.velocity));
  }
}


// The grid stands in for the sweep only if every particle meets the same keys in the same
// order: the results must match the plain sweep to the bit, pass after pass.
struct GridCase {
  const char* name;
  Cloud cloud;
  float maxSize;
  // The grid is built for columns at least this many times the size bound (never: infinity):
  // far from the origin, rounding eats a thin margin.
  float gridFromColumnScale;
};

Cloud Column(uint64_t seed, int n, Vec3 offset) {
  // A narrow falling column, far denser than the sweep likes: most keys lie within reach
  // along x of one another, and the pushes carry a particle far from where it started.
  engine::Random r(seed);
  Cloud c;
  for (int i = 0; i < n; ++i)
    c.Add(offset + Vec3(r.Range(0, 0.12f), r.Range(0, 2.0f), r.Range(0, 0.12f)),
          {r.Range(-0.5f, 0.5f), r.Range(-12, -8), r.Range(-0.5f, 0.5f)}, r.Range(0.05f, 0.08f));
  return c;
}

constexpr float kNever = std::numeric_limits<float>::infinity();

std::vector<GridCase> GridCases() {
  std::vector<GridCase> cases;
  cases.push_back({"a random cloud", RandomCloud(5, 1500, 1.5f, 0.1f), 0.1f, 1});
  cases.push_back({"a dense column", Column(6, 2000, {0, 0, 0}), 0.08f, 1});
  cases.push_back({"the column at negative coordinates", Column(7, 2000, {-3.05f, -7.3f, -0.06f}), 0.08f, 1});
  cases.push_back({"the column 2 km away", Column(8, 1500, {2000.0f, 15.0f, -2000.0f}), 0.08f, 1.5f});
  {
    // Every key at one x: the whole set lies within reach along x.
    engine::Random r(9);
    Cloud c;
    for (int i = 0; i < 1200; ++i) c.Add({0.5f, r.Range(0, 1), r.Range(0, 1)}, {r.Range(-1, 1), 0, 0}, 0.08f);
    cases.push_back({"every key at one x", c, 0.08f, 1});
  }
  {
    // On column boundaries (multiples of the column width for the scales tried), with
    // twins at one point, size-0 particles and both zeros along x.
    engine::Random r(10);
    Cloud c;
    for (int i = 0; i < 1500; ++i) {
      const float step = 0.04f;
      Vec3 p(static_cast<float>(r.Next() % 8) * step, static_cast<float>(r.Next() % 8) * step,
             static_cast<float>(r.Next() % 8) * step);
      if (i % 5 == 0) p.x = (i % 10 == 0) ? -0.0f : 0.0f;
      c.Add(p, {r.Range(-1, 1), r.Range(-1, 1), r.Range(-1, 1)}, (i % 7 == 0) ? 0.0f : r.Range(0.02f, 0.08f));
    }
    cases.push_back({"on column boundaries, twins, size 0, both zeros", c, 0.08f, 1});
  }
  {
    // A particle grown past the bound: the sweep's stops decide what it meets, so the
    // plain sweep runs.
    Cloud c = RandomCloud(11, 800, 1.0f, 0.1f);
    c.size[17] = 0.5f;
    cases.push_back({"one particle grown past the bound", c, 0.1f, kNever});
  }
  {
    Cloud c = RandomCloud(12, 600, 1.0f, 0.1f);
    c.position[3].y = std::numeric_limits<float>::infinity();
    cases.push_back({"a position that is not finite", c, 0.1f, kNever});
  }
  return cases;
}

TEST(SelfCollisionGrid, GivesThePlainSweepsResultsToTheBit) {
  for (const GridCase& c : GridCases()) {
    for (PairSearch search : {PairSearch::Grid, PairSearch::Sweep}) {
      for (float columnScale : {1.01f, 1.5f, 2.0f, 4.0f}) {
        SCOPED_TRACE(std::string(c.name) + (search == PairSearch::Grid ? ", grid for all" : ", grid where it pays") +
                     ", columns of " + std::to_string(columnScale));
        Cloud viaGrid = c.cloud, plain = c.cloud;
        SelfCollisionBuffers gridBuffers, plainBuffers;
        for (int pass = 0; pass < 3; ++pass) {
          RunSelfCollisionPass(viaGrid.Arrays(), gridBuffers, 0.3f, 1.0f, c.maxSize, search, columnScale);
          EXPECT_EQ(gridBuffers.plan.gridReady, columnScale >= c.gridFromColumnScale);
          RunSelfCollisionPass(plain.Arrays(), plainBuffers, 0.3f, 1.0f, c.maxSize, PairSearch::PlainSweep);
        }
        EXPECT_FALSE(SameBits(plain.position, c.cloud.position));  // something touched
        EXPECT_TRUE(SameBits(viaGrid.position, plain.position));
        EXPECT_TRUE(SameBits(viaGrid.velocity, plain.velocity));
      }
    }
  }
}

TEST(SelfCollisionApply, AddsEveryDeltaInQueueOrder) {
  // Runs of one A, an A that is another contact's B (before, between and after its own
  // run), a contact whose B is its own A inside a run, a run cut by a segment's end and
  // picked up in the next, and deltas whose sums round differently in another order: the
  // particles must hold exactly what adding each delta in turn gives.
  engine::Random r(14);
  Cloud cloud;
  for (int i = 0; i < 6; ++i) cloud.Add({r.Range(-1, 1), 1e4f, r.Range(-1, 1)}, {r.Range(-1, 1), 0, 1e-4f}, 0.1f);
  const auto delta = [&] { return Vec3(r.Range(-1, 1) * 1e-3f, r.Range(0, 1), r.Range(-1, 1) * 1e-7f); };
  const int pairs[][2] = {{0, 1}, {2, 0}, {0, 3}, {0, 4}, {1, 0}, {3, 2}, {3, 3}, {3, 5}, {3, 0}, {5, 3}, {5, 4}, {5, 1}};
  ParticleContactQueue queue;
  queue.SetProducers(2);
  std::vector<ParticleContact> contacts;
  for (size_t k = 0; k < std::size(pairs); ++k) {
    const ParticleContact c{pairs[k][0], delta(), delta(), pairs[k][1], delta(), delta()};
    queue.ProducerFor(k < 8 ? 0 : 1).Enqueue(c);
    contacts.push_back(c);
  }
  Cloud expected = cloud;
  for (const ParticleContact& c : contacts) {
    expected.position[c.IndexA] += c.PositionDeltaA;
    expected.velocity[c.IndexA] += c.VelocityDeltaA;
    expected.position[c.IndexB] += c.PositionDeltaB;
    expected.velocity[c.IndexB] += c.VelocityDeltaB;
  }
  ApplyCollisionsJob apply{&queue, &cloud.Arrays()};
  apply.Execute();
  EXPECT_TRUE(SameBits(cloud.position, expected.position));
  EXPECT_TRUE(SameBits(cloud.velocity, expected.velocity));
  EXPECT_EQ(queue.Count(), 0u);
}

TEST(SelfCollisionSort, OrdersByXThenIndexWithoutComparing) {
  // Ties, both zeros, negatives and one huge value: the order of ParticleSortKey's <.
  engine::Random r(13);
  Cloud c;
  for (int i = 0; i < 3000; ++i) {
    float x = static_cast<float>(static_cast<int>(r.Next() % 200) - 100) * 0.25f;
    if (i % 11 == 0) x = (i % 22 == 0) ? -0.0f : 0.0f;
    if (i == 5) x = 3e38f;
    if (i == 6) x = -3e38f;
    c.Add({x, 0, 0}, {0, 0, 0}, 0);
  }
  SelfCollisionBuffers buffers;
  RunSelfCollisionPass(c.Arrays(), buffers, 0, 1, 0.1f, PairSearch::PlainSweep);
  std::vector<ParticleSortKey> expected;
  for (int i = 0; i < 3000; ++i) expected.push_back({c.position[i].x, i});
  std::sort(expected.begin(), expected.end());
  for (int k = 0; k < 3000; ++k) {
    ASSERT_EQ(buffers.sortKeyBuffer[k].Index, expected[k].Index) << "at sorted place " << k;
    ASSERT_EQ(buffers.sortedBuffer[k].position.x, c.position[expected[k].Index].x);
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
