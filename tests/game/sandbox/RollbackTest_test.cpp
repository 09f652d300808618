// The rollback experiment: its counters and history per frame, its subscribers' step
// counts, and a free body's run against a straight one.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "game/sandbox/RollbackTest.h"
#include "tests/game/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Varnholt::Testing::RollbackTest;

class RollbackFixture : public SandboxFixture {
 protected:
  RollbackTest* Make(int frames) {
    auto* go = engine::GameObject::Create("Rollback");
    go->SetActive(false);
    auto* r = go->AddComponent<RollbackTest>();
    r->rollbackFrames = frames;
    go->SetActive(true);
    Clock::OnPrePhysics.Add(this, &RollbackFixture::CountPre);
    return r;
  }
  void CountPre(float) { ++pre; }
  std::set<int> Keys(const RollbackTest& r) {
    std::set<int> k;
    for (auto& [frame, state] : r.history) k.insert(frame);
    return k;
  }
  int pre = 0;
};

// The angle between two rotations, in double: 2·acos of a float dot product cannot tell
// apart rotations closer than about 0.04 degrees (one rounding below 1 is already that much),
// nor two equal ones of a length a rounding off 1.
double DegreesBetween(engine::Quat a, engine::Quat b) {
  const glm::dquat r = glm::conjugate(glm::dquat(a)) * glm::dquat(b);
  return glm::degrees(2.0 * std::atan2(glm::length(glm::dvec3(r.x, r.y, r.z)), std::abs(r.w)));
}

TEST_F(RollbackFixture, ThreeFramesBackWithOneStepPerFrame) {
  Box({0, 5, 0}, 1.0f);
  RollbackTest* r = Make(3);
  EXPECT_FALSE(Clock::AutoSimulatePhysics);
  const std::set<int> expected[] = {{1}, {1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
  const int steps[] = {1, 1, 1, 3, 3};
  for (int f = 0; f < 5; ++f) {
    pre = 0;
    Frame();
    EXPECT_EQ(Keys(*r), expected[f]) << "frame " << f + 1;
    EXPECT_EQ(pre, steps[f]) << "pre-physics subscribers, frame " << f + 1;
    EXPECT_EQ(r->realFrame, f + 1);
    EXPECT_EQ(r->currentFrame, r->realFrame);
    EXPECT_EQ(r->historyFrames, static_cast<int>(expected[f].size()));
    EXPECT_NEAR(r->physicsTime, r->realTime, 1e-6f);
  }
  // A frame without a fixed step changes nothing, not even the history's size.
  pre = 0;
  Frames(1, 0.01f);
  EXPECT_EQ(pre, 0);
  EXPECT_EQ(Keys(*r), (std::set<int>{3, 4, 5}));
  Frames(1, 0.01f);  // the remainder makes one step: steady again
  EXPECT_EQ(Keys(*r), (std::set<int>{4, 5, 6}));
  EXPECT_EQ(pre, 3);
}

TEST_F(RollbackFixture, ZeroFramesStepsOnceAndKeepsNoHistory) {
  engine::Rigidbody* body = Box({0, 5, 0}, 1.0f);
  RollbackTest* r = Make(0);
  for (int f = 0; f < 4; ++f) {
    pre = 0;
    Frame();
    EXPECT_EQ(pre, 1);
    EXPECT_EQ(r->historyFrames, 0);
    EXPECT_EQ(r->currentFrame, f + 1);
  }
  EXPECT_LT(body->Position().y, 5.0f) << "it falls";
}

TEST_F(RollbackFixture, FramesWithMoreStepsThanTheRollback) {
  Box({0, 5, 0}, 1.0f);
  RollbackTest* r = Make(3);
  Frame(4);  // steady: {2, 3, 4}
  // k = 5 <= 2N: three steps without a forward step, two forward (filed as 8 and 9), no
  // rollback; the records below realFrame - N go.
  pre = 0;
  Frames(1, 5 * kStep);
  EXPECT_EQ(r->realFrame, 9);
  EXPECT_EQ(r->currentFrame, 6) << "k - N steps ahead of where it began";
  EXPECT_EQ(pre, 2);
  EXPECT_EQ(Keys(*r), (std::set<int>{8, 9}));
  // k = 7 >= 2N + 1: after three steps without a forward step, three forward ones file
  // records realFrame + 4 to + 6; the seventh finds record + 4 there and takes none. That
  // record is restored (currentFrame goes to its number) and N steps re-simulated.
  Frame(3);
  const int before = r->realFrame;
  pre = 0;
  Frames(1, 7 * kStep);
  EXPECT_EQ(r->realFrame, before + 7);
  EXPECT_EQ(r->currentFrame, r->realFrame);
  EXPECT_EQ(pre, 3 + 3) << "three forward steps, then three again";
  EXPECT_EQ(r->historyFrames, 3);
}

TEST_F(RollbackFixture, DisableHandsSteppingBackAsItWasAndOutOfRangeFramesAreClamped) {
  RollbackTest* r = Make(2);
  Frame(3);
  r->GetGameObject().SetActive(false);
  EXPECT_TRUE(Clock::AutoSimulatePhysics);
  pre = 0;
  Frame();
  EXPECT_EQ(pre, 1) << "the clock steps again";
  // Physics that was frozen before the enable stays frozen after the disable.
  Clock::AutoSimulatePhysics = false;
  r->GetGameObject().SetActive(true);
  r->GetGameObject().SetActive(false);
  EXPECT_FALSE(Clock::AutoSimulatePhysics);

  engine::LogCapture log;
  auto roots = engine::SceneFile::Build(
      nlohmann::json::parse(R"({ "objects": [ { "id": 1, "name": "R", "components": [
        { "type": "RollbackTest", "fields": { "rollbackFrames": 250 } } ] } ] })"),
      "rollback.json", engine::SceneManager::ActiveScene());
  EXPECT_EQ(roots[0]->GetComponent<RollbackTest>()->rollbackFrames, 100);
  EXPECT_TRUE(log.Contains("rollbackFrames 250"));
}

TEST_F(RollbackFixture, BodyDestroyedMidRunIsSkipped) {
  engine::Rigidbody* gone = Box({0, 5, 0}, 1.0f);
  engine::Rigidbody* kept = Box({3, 5, 0}, 1.0f);
  RollbackTest* r = Make(3);
  Frame(4);
  engine::DestroyImmediate(&gone->GetGameObject());
  Frame(4);
  EXPECT_EQ(r->historyFrames, 3);
  EXPECT_LT(kept->Position().y, 5.0f);
  // Records written since (in the storage of earlier ones, which held both bodies) list the
  // kept body alone, under their own step numbers; the newest holds its present state.
  for (const auto& [frame, state] : r->history) {
    EXPECT_EQ(state->Frame, frame);
    EXPECT_NEAR(state->Time, frame * kStep, 1e-4f);
    ASSERT_EQ(state->rigidbodyStates.size(), 1u) << "record " << frame;
    EXPECT_EQ(state->rigidbodyStates[0].Body.Get(), kept);
  }
  const RollbackTest::RigidbodyState& newest = r->history.rbegin()->second->rigidbodyStates[0];
  EXPECT_EQ(newest.Position, kept->Position());
  EXPECT_EQ(newest.Velocity, kept->Velocity());
}

// Ten seconds of a body flying free (no contact) under rollback and re-simulation end where
// a straight run of the same steps ends.
TEST_F(RollbackFixture, FreeBodyMatchesAStraightRunAfterTenSeconds) {
  auto run = [&](bool rollback) {
    engine::Rigidbody* body = Box({0, 50, 0}, 2.0f);
    body->SetVelocity({3, 20, 1});
    body->SetAngularVelocity({1, 2, 0.5f});
    RollbackTest* r = rollback ? Make(3) : nullptr;
    Frame(500);
    std::pair<Vec3, engine::Quat> pose{body->Position(), body->Rotation()};
    if (r) engine::DestroyImmediate(&r->GetGameObject());
    engine::DestroyImmediate(&body->GetGameObject());
    return pose;
  };
  const auto rolled = run(true);
  ASSERT_TRUE(Clock::AutoSimulatePhysics);
  const auto straight = run(false);
  EXPECT_LT(glm::distance(rolled.first, straight.first), 1e-4f);
  const double angle = DegreesBetween(rolled.second, straight.second);
  EXPECT_LT(angle, 0.01);
  // Restored from the simulation's own frame the body re-runs bit for bit (through a
  // quaternion it ended some 0.006 degrees off).
  EXPECT_EQ(rolled.first, straight.first);
  EXPECT_EQ(rolled.second, straight.second);
  std::printf("free body after 10 s under rollback: %.2e m, %.2e degrees from a straight run\n",
              glm::distance(rolled.first, straight.first), angle);
}

}  // namespace
}  // namespace sandbox_test

namespace sandbox_test {
namespace {

// 16 boxes tumbling down a ramp, ten seconds with rollback against a straight run. A
// re-simulated step meets the contact points and warm-start impulses that the steps ahead of
// it left, so tumbling contact need not repeat: the drift is printed, and only a sound run is
// required.
TEST_F(RollbackFixture, TumblingBodiesDriftFromAStraightRun) {
  auto run = [&](bool rollback) {
    engine::GameObject* floor = Floor();
    auto* ramp = engine::GameObject::Create("Ramp");
    ramp->GetTransform().SetPosition({0, 1.5f, 4});
    ramp->GetTransform().SetRotation(engine::math::FromEuler({-25, 0, 0}));
    ramp->AddComponent<engine::BoxCollider>()->SetSize({5, 0.2f, 6});
    std::vector<engine::Rigidbody*> bodies;
    for (int i = 0; i < 16; ++i)
      bodies.push_back(Box({-1.5f + (i % 4), 4.2f + 0.6f * (i / 4), 6.0f + 0.3f * (i / 4)}, 1.0f + 0.5f * (i % 5), 0.4f));
    RollbackTest* r = rollback ? Make(3) : nullptr;
    Frame(500);
    std::vector<Vec3> at;
    for (engine::Rigidbody* b : bodies) at.push_back(b->Position());
    if (r) engine::DestroyImmediate(&r->GetGameObject());
    for (engine::Rigidbody* b : bodies) engine::DestroyImmediate(&b->GetGameObject());
    engine::DestroyImmediate(ramp);
    engine::DestroyImmediate(floor);
    return at;
  };
  const std::vector<Vec3> rolled = run(true), straight = run(false);
  float most = 0, sum = 0;
  for (size_t i = 0; i < rolled.size(); ++i) {
    ASSERT_TRUE(std::isfinite(rolled[i].x + rolled[i].y + rolled[i].z));
    const float d = glm::distance(rolled[i], straight[i]);
    most = std::max(most, d);
    sum += d;
  }
  std::printf("16 tumbling bodies after 10 s under rollback: mean %.3f m, largest %.3f m from a straight run\n",
              sum / rolled.size(), most);
}

}  // namespace
}  // namespace sandbox_test
