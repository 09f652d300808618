// Ghost playback: how the frame position moves at each physics step, which ghosts show,
// and where their bodies go, on kinematic bodies in a real physics world.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "tests/game/modes/ReplayFixture.h"

namespace modes_test {
namespace {

class GhostPlayback : public ReplayFixture {
 protected:
  void SetUp() override {
    ReplayFixture::SetUp();
    ghost0 = Puppet("Ghost0", 2, true);
    ghost1 = Puppet("Ghost1", 2, true);
    replays->ReplayActors = {ghost0, ghost1};
  }
  // A ghost of task 1 with `n` frames; in frame f, actor 0's limbs sit at x = f.
  static std::shared_ptr<Replay> Frames(int n) { return Ghost("T01", 1, "", n, 2); }
  engine::Vec3 PartAt(Character* c, int j) const { return c->BodyParts->BodyParts[j]->Body->Position(); }
  void Start(std::shared_ptr<Replay> ghost) {
    replays->SetPlaybackReplay(ghost);
    manager->Activate();
  }

  Character* ghost0 = nullptr;
  Character* ghost1 = nullptr;
};

TEST_F(GhostPlayback, TheFramePositionPerStep) {
  struct Case {
    const char* name;
    float speed;
    int skip;
    bool loop;
    int n;
    std::vector<float> positions;  // after each step
  };
  const Case cases[] = {
      {"speed 2, skip 1: a frame a step", 2, 1, false, 10, {1, 2, 3, 4}},
      {"speed 1, skip 4", 1, 4, false, 10, {0.2f, 0.4f, 0.6f}},
      {"holds the last frame", 1, 0, false, 3, {1, 2, 2, 2}},
      {"wraps after the last frame", 1, 0, true, 3, {1, 2, 0, 1, 2, 0}},
      {"one frame, looping", 0.5f, 0, true, 1, {0.5f, 0, 0.5f, 0}},
      {"one frame, held", 1, 0, false, 1, {0, 0, 0}},
      {"backwards, looping: the n - 1 add", -1, 0, true, 5, {3, 2, 1, 0, 3}},
      {"backwards, held at the start", -1, 0, false, 5, {0, 0}},
      {"speed 10, looping, stays in range", 10, 0, true, 3, {2, 2}},
      {"speed 10, held", 10, 0, false, 3, {2, 2}},
  };
  for (const Case& c : cases) {
    replays->PlaybackSpeed = c.speed;
    replays->SkipFrames = c.skip;
    replays->LoopReplay = c.loop;
    Start(Frames(c.n));
    for (std::size_t i = 0; i < c.positions.size(); ++i) {
      Steps(1);
      EXPECT_NEAR(replays->PlaybackFrame, c.positions[i], 1e-4f) << c.name << ", step " << i + 1;
      EXPECT_GE(replays->CurrentFrame, 0) << c.name;
      EXPECT_LT(replays->CurrentFrame, c.n) << c.name;
    }
    manager->ReloadTask();
    EXPECT_FALSE(replays->Play) << c.name << ": the reset stops playback";
  }
}

TEST_F(GhostPlayback, BodiesFollowTheBlendBetweenFrames) {
  replays->PlaybackSpeed = 0.5f;
  Start(Frames(4));
  Steps(1);  // 0.5: the first interval holds frame 0
  EXPECT_NEAR(PartAt(ghost0, 0).x, 0.0f, 1e-4f);
  Steps(2);  // 1.5: halfway from frame 1 to frame 2
  EXPECT_NEAR(PartAt(ghost0, 0).x, 1.5f, 1e-4f);
  EXPECT_NEAR(PartAt(ghost0, 1).x, 1.5f, 1e-4f);
  Steps(1);  // 2.0
  EXPECT_NEAR(PartAt(ghost0, 0).x, 2.0f, 1e-4f);
  Steps(2);  // 3.0 and held: the last frame
  EXPECT_NEAR(PartAt(ghost0, 0).x, 3.0f, 1e-4f);

  // Looping, between the last frame and the wrap there is no blend either.
  manager->ReloadTask();
  replays->LoopReplay = true;
  Start(Frames(4));
  Steps(7);  // 3.5
  EXPECT_NEAR(replays->PlaybackFrame, 3.5f, 1e-4f);
  EXPECT_NEAR(PartAt(ghost0, 0).x, 3.0f, 1e-4f);
}

TEST_F(GhostPlayback, RotationsBlendTheShortWayRound) {
  auto ghost = Frames(4);
  ghost->Frames[1].ActorStates[0].Limbs[0].Rotation = {0, 359, 0};
  ghost->Frames[2].ActorStates[0].Limbs[0].Rotation = {0, 1, 0};
  replays->PlaybackSpeed = 0.5f;
  Start(ghost);
  Steps(3);  // 1.5
  const engine::Quat q = ghost0->BodyParts->BodyParts[0]->Body->Rotation();
  const float degrees = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))));
  EXPECT_LT(degrees, 2.0f) << "halfway from 359° to 1° is 0°, not 180°";
}

TEST_F(GhostPlayback, NextStateByPositionThenBySearch) {
  auto ghost = std::make_shared<Replay>(*Frames(4));
  for (std::size_t f = 0; f < ghost->Frames.size(); ++f) {
    ActorState second{1, {ReplayLimb{{static_cast<float>(f) * 10, 5, 0}, {}}, ReplayLimb{{0, 5, 0}, {}}}};
    auto& states = ghost->Frames[f].ActorStates;
    if (f == 2)
      states.insert(states.begin(), second);  // the next frame lists the actors the other way round
    else
      states.push_back(second);
  }
  replays->PlaybackSpeed = 0.5f;
  Start(ghost);
  Steps(3);  // 1.5
  EXPECT_NEAR(PartAt(ghost0, 0).x, 1.5f, 1e-4f);
  EXPECT_NEAR(PartAt(ghost1, 0).x, 15.0f, 1e-4f);
}

TEST_F(GhostPlayback, AFrameWithoutAnActorsStateHidesThatGhost) {
  auto ghost = Frames(3);
  ghost->Frames[1].ActorStates.push_back(ActorState{1, {}});
  ghost->Frames[2].ActorStates.push_back(ActorState{-4, {ReplayLimb{}}});  // no ghost has it: skipped
  ghost->Frames[2].ActorStates.push_back(ActorState{7, {ReplayLimb{}}});
  Start(ghost);
  Steps(1);  // frame 1: both
  EXPECT_TRUE(ghost0->GetGameObject().ActiveSelf());
  EXPECT_TRUE(ghost1->GetGameObject().ActiveSelf());
  Steps(1);  // frame 2: actor 1 missing
  EXPECT_TRUE(ghost0->GetGameObject().ActiveSelf());
  EXPECT_FALSE(ghost1->GetGameObject().ActiveSelf());
  EXPECT_NEAR(PartAt(ghost0, 0).x, 2.0f, 1e-4f);
}

TEST_F(GhostPlayback, NoGhostOfTheLoadedTaskStopsPlaybackAtTheFirstStep) {
  for (auto ghost : {std::shared_ptr<Replay>(), Ghost("T02", 1, "", 3, 2)}) {
    replays->SetPlaybackReplay(ghost);
    manager->Activate();
    EXPECT_TRUE(replays->Play);
    Steps(1);
    EXPECT_FALSE(replays->Play);
    EXPECT_FALSE(ghost0->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ghost1->GetGameObject().ActiveSelf());
    // A ghost arriving later does not restart this run's playback.
    replays->SetPlaybackReplay(Frames(3));
    Steps(1);
    EXPECT_FALSE(replays->Play);
    replays->StopRecording();
    Settle();
  }
  // An empty ghost plays nothing and hides nothing.
  ghost0->GetGameObject().SetActive(true);
  Start(Frames(0));
  Steps(2);
  EXPECT_TRUE(replays->Play);
  EXPECT_TRUE(ghost0->GetGameObject().ActiveSelf());
}

TEST_F(GhostPlayback, AKinematicGhostReachesItsTargetInOneStepAndTouchesNothing) {
  // A loose box where the ghost's first part goes, and a floor under it.
  auto* floor = engine::GameObject::Create("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  auto* boxObject = engine::GameObject::Create("Box");
  boxObject->GetTransform().SetPosition({4.0f, 0.25f, 2.0f});
  auto* box = boxObject->AddComponent<engine::Rigidbody>();
  boxObject->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  Steps(20);
  const engine::Vec3 rest = box->Position();

  auto ghost = Frames(2);
  for (ReplayFrame& f : ghost->Frames) {
    f.ActorStates[0].Limbs[0].Position = {4.0f, 0.25f, 2.0f};
    f.ActorStates[0].Limbs[1].Position = {0.0f, -0.5f, 0.0f};  // inside the floor
  }
  Start(ghost);
  Steps(1);
  EXPECT_NEAR(glm::distance(PartAt(ghost0, 0), engine::Vec3(4.0f, 0.25f, 2.0f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(PartAt(ghost0, 1), engine::Vec3(0.0f, -0.5f, 0.0f)), 0.0f, 1e-4f);
  Steps(30);
  EXPECT_LT(glm::distance(box->Position(), rest), 1e-3f) << "the box was pushed";
  EXPECT_LT(glm::length(box->Velocity()), 1e-3f);
  EXPECT_NEAR(PartAt(ghost0, 1).y, -0.5f, 1e-4f) << "the floor pushed the ghost";
}

}  // namespace
}  // namespace modes_test
