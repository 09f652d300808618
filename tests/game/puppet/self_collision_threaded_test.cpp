// Fluid self-collision as the frame loop runs it: the particle system's update job, the
// chain of four jobs after it on the shared worker pool, completed before drawing.
#include <cstring>

#include <gtest/gtest.h>

#include "engine/jobs/JobSystem.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "game/puppet/SelfCollision.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Resources::Scripts {
namespace {

using engine::ParticleSystem;
using engine::Vec3;
using engine::jobs::JobSystem;

// Runs the chain through whole frames. A blob's sizes come from the fixed RandomSeed and its
// positions and velocities from the seed argument, so equal arguments give equal blobs.
class FluidChain : public engine::test::EngineFixture {
 protected:
  void TearDown() override {
    // The worker pool is shared by the whole process, so a count set by one test would carry over
    // into the next.
    JobSystem::Shared().SetWorkerCount(0);
    EngineFixture::TearDown();
  }
  // A still blob of overlapping particles, none emitted by the system itself.
  ParticleSystem* Blob(uint64_t seed, int n, int maximum = 4096) {
    auto* go = engine::GameObject::Create("Fluid");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->RateOverTime = 0;
    ps->StartSpeed = 0;
    ps->StartLifetime = 100;
    ps->StartSizeMin = 0.02f;
    ps->StartSizeMax = 0.1f;
    ps->Bounce = 0.2f;
    ps->RandomSeed = 11;  // the same sizes every time
    ps->SetMaxParticles(maximum);
    go->AddComponent<SelfCollision>();
    // Emitting comes first because Positions and Velocities cover only living particles; the loops
    // below then overwrite what the system chose.
    ps->Emit(n);
    engine::Random r(seed);
    for (Vec3& p : ps->Positions()) p = {r.Range(0, 1), r.Range(0, 0.3f), r.Range(0, 1)};
    for (Vec3& v : ps->Velocities()) v = {r.Range(-1, 1), r.Range(-1, 1), r.Range(-1, 1)};
    return ps;
  }
};

TEST_F(FluidChain, PushesOverlappingParticlesApart) {
  auto* go = engine::GameObject::Create("Fluid");
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->RateOverTime = 0;
  ps->StartSpeed = 0;
  ps->StartSizeMin = ps->StartSizeMax = 1;
  ps->Bounce = 0;
  go->AddComponent<SelfCollision>();
  ps->Emit(2);
  ps->Positions()[0] = {0, 0, 0};
  ps->Positions()[1] = {0.9f, 0, 0};
  ps->Velocities()[0] = {0.5f, 0, 0};
  ps->Velocities()[1] = {-0.5f, 0, 0};
  Frames(1, 0.0f);  // no motion of their own: the chain alone moves them
  // With size 1 the centres should be 1 apart but are 0.9, and each particle takes half of the
  // missing 0.1: 0 - 0.05 and 0.9 + 0.05. With no bounce the equal and opposite speeds cancel to
  // 0.
  EXPECT_NEAR(ps->Positions()[0].x, -0.05f, 1e-5f);
  EXPECT_NEAR(ps->Positions()[1].x, 0.95f, 1e-5f);
  EXPECT_NEAR(ps->Velocities()[0].x, 0, 1e-5f);
}

TEST_F(FluidChain, OneWorkerAndAllWorkersGiveTheSameBits) {
  // Filled as positions then velocities for each run, so entries 0 and 1 belong to the single
  // worker and 2 and 3 to the full pool.
  std::vector<std::vector<Vec3>> results;
  for (int workers : {1, 0}) {
    JobSystem::Shared().SetWorkerCount(workers);
    ParticleSystem* ps = Blob(7, 3000);
    Frames(10);
    auto p = ps->Positions();
    results.emplace_back(p.begin(), p.end());
    auto v = ps->Velocities();
    results.emplace_back(v.begin(), v.end());
    // Removed at once, so the second run does not share its frames with the first blob.
    engine::DestroyImmediate(&ps->GetGameObject());
  }
  ASSERT_EQ(results[0].size(), 3000u);
  // Compares bytes, not values within a tolerance: the result must not depend on how the work is
  // split among threads.
  EXPECT_EQ(std::memcmp(results[0].data(), results[2].data(), results[0].size() * sizeof(Vec3)), 0);
  EXPECT_EQ(std::memcmp(results[1].data(), results[3].data(), results[1].size() * sizeof(Vec3)), 0);
}

TEST_F(FluidChain, ARaisedMaximumAndAnEmptySystemAreMetWithoutFault) {
  ParticleSystem* ps = Blob(3, 0, 64);
  Frames(2);  // nothing to collide: the chain runs anyway
  // The chain has already run with a maximum of 64, so it now has to cope with far more particles
  // than it first met.
  ps->SetMaxParticles(5000);
  ps->Emit(5000);
  engine::Random r(9);
  for (Vec3& p : ps->Positions()) p = {r.Range(0, 1), r.Range(0, 1), r.Range(0, 1)};
  const std::vector<Vec3> before(ps->Positions().begin(), ps->Positions().end());
  Frames(2, 0.0f);
  EXPECT_EQ(ps->ParticleCount(), 5000);
  // The frames last no time, so the particles cannot drift and any change comes from the
  // collisions.
  EXPECT_NE(std::memcmp(before.data(), ps->Positions().data(), before.size() * sizeof(Vec3)), 0);
}

TEST_F(FluidChain, RunsWhileSystemsComeAndGo) {
  // The fixed seed picks the same systems to remove in every run.
  engine::Random r(5);
  std::vector<ParticleSystem*> live;
  for (int frame = 0; frame < 60; ++frame) {
    live.push_back(Blob(static_cast<uint64_t>(frame), 200 + frame * 10));
    live.back()->RateOverTime = 500;
    live.back()->Play();
    if (live.size() > 3) {
      const size_t k = r.Next() % live.size();
      auto* go = &live[k]->GetGameObject();
      live.erase(live.begin() + static_cast<long>(k));
      // Odd frames destroy at once and even frames leave it to the deferred path, so both ways of
      // vanishing meet the job chain.
      if (frame % 2) engine::DestroyImmediate(go);
      else engine::Destroy(go);
    }
    // Switches the oldest system's collision off at frames 0, 14, 28 and so on, and on at 7, 21,
    // 35 and so on.
    if (frame % 7 == 0 && !live.empty()) live.front()->GetComponent<SelfCollision>()->SetEnabled(frame % 14 != 0);
    if (frame % 5 == 0 && !live.empty()) live.back()->SetMaxParticles(8192);
    Frames(1);
  }
  // Reaching this point is the main check. Lifetimes of 100 s mean that the survivors must still
  // hold particles.
  for (ParticleSystem* ps : live) EXPECT_GT(ps->ParticleCount(), 0);
}

}  // namespace
}  // namespace Varnholt::Strideon::Resources::Scripts
