// A disqualification strip under real physics: a foot in it fails the puppet, which goes
// limp, and its torso reaching the floor ends the attempt; the reload stands it up again.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "game/core/Layers.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/tasks/ContactProps.h"
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using Varnholt::Strideon::Resources::Scripts::DisqualificationTrigger;

constexpr float kDt = puppet_test::kStep;
constexpr int StepsOf(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

class StripPhysics : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    engine::GameObject* ground = AddGround();
    Build();
    TuneAsThePlayersRig(ground);
    tasks->OnTerminate.Add(engine::HandlerKey::Tagged(this, &terminations), [this] { ++terminations; });
    loco->OnFell.Add(engine::HandlerKey::Tagged(this, &falls), [this](GameAgentLocomotion&) { ++falls; });
    Clock::Init();
    Frames(1, kDt);  // a new clock skips its first frame
    rest = HipsHeight();
  }
  float HipsHeight() const { return Part("Hips")->BodyPosition().y; }
  void Run(float seconds) { Frames(StepsOf(seconds), kDt); }
  // The first input (a tap of the left stick), which lets physics run.
  void FirstInput() {
    Stick(true, {0, 0.5f});
    InputUpdate();
    Stick(true, {0, 0});
    InputUpdate();
    ASSERT_TRUE(Clock::AutoSimulatePhysics);
  }
  // A strip as the courses lay them: a trigger volume on the trigger layer, here around
  // the standing puppet's right foot.
  void AddStripUnderRightFoot() {
    auto* strip = engine::GameObject::Create("Strip");
    strip->SetLayer(Varnholt::Strideon::Layers::Trigger);
    engine::Vec3 foot = Part("Foot_R")->BodyPosition();
    strip->GetTransform().SetPosition({foot.x, 0.25f, foot.z});
    auto* box = strip->AddComponent<engine::BoxCollider>();
    box->SetSize({0.6f, 0.5f, 0.6f});
    box->SetIsTrigger(true);
    strip->AddComponent<DisqualificationTrigger>();
  }
  // Frames until the attempt ends or `seconds` pass; the seconds it took.
  float RunUntilTerminated(float seconds) {
    int n = 0;
    for (; n < StepsOf(seconds) && terminations == 0; ++n) Frames(1, kDt);
    return n * kDt;
  }
  int terminations = 0;
  int falls = 0;
  float rest = 0;
};

TEST_F(StripPhysics, AFootInAStripFailsThePuppetAndItsTorsoOnTheFloorEndsTheAttempt) {
  FirstInput();
  Run(1.0f);
  ASSERT_EQ(falls, 0) << "the puppet stands before the strip appears";
  AddStripUnderRightFoot();
  Run(0.1f);
  ASSERT_EQ(falls, 1) << "the foot in the strip fails the puppet";
  EXPECT_EQ(terminations, 0) << "failing alone does not end the attempt";
  EXPECT_TRUE(tasks->Active());
  const float took = RunUntilTerminated(10.0f);
  ASSERT_EQ(terminations, 1) << "the failed puppet never brought its torso to the floor";
  EXPECT_LT(took, 5.0f);
  EXPECT_EQ(tasks->StateText(), TaskManager::kTerminatedText);
}

// Failed mid-stride, held at full strength, the puppet could come to rest on its knees and
// hands with its torso off the floor, and the attempt never ended. Whatever the moment of
// the stride, the failed puppet folds up and its torso reaches the floor.
TEST_F(StripPhysics, WhereverInItsStrideThePuppetFailsItsTorsoReachesTheFloor) {
  BindWalkKey();
  int ended = 0;
  constexpr int kMoments = 10;
  for (int k = 0; k < kMoments; ++k) {
    SCOPED_TRACE(testing::Message() << "failed " << 0.05f * k << " s into a stride");
    const int before = terminations;
    if (!Clock::AutoSimulatePhysics) FirstInput();
    for (int cycle = 0; cycle < 4; ++cycle) {
      Walk(true);
      Run(0.3f);
      Walk(false);
      Run(0.2f);
    }
    Walk(true);
    Run(0.05f * k);
    loco->Fail();
    Walk(false);
    for (int n = 0; n < StepsOf(8.0f) && terminations == before; ++n) Frames(1, kDt);
    if (terminations == before + 1) ++ended;
    EXPECT_EQ(terminations, before + 1);
    if (terminations == before) {
      // Not ended: reload by hand so that the next moment starts standing.
      tasks->ReloadTask();
    }
    Run(0.5f);  // the reload comes 0.2 s after the termination
  }
  EXPECT_EQ(ended, kMoments);
}

TEST_F(StripPhysics, TheReloadGivesTheLimpPuppetItsStrengthBack) {
  FirstInput();
  Run(1.0f);
  loco->Fail();  // as a strip would
  RunUntilTerminated(10.0f);
  ASSERT_EQ(terminations, 1);
  Run(0.5f);  // the reload comes 0.2 s after the termination
  ASSERT_FALSE(loco->Failed);
  FirstInput();
  Run(4.0f);
  EXPECT_EQ(terminations, 1);
  EXPECT_GE(HipsHeight(), 0.9f * rest) << "the reloaded puppet stands";
}

}  // namespace
}  // namespace loco_test
