// The player's puppet under real physics, headless, at the 0.02 s step, run frame by frame
// through the game's clock (so a termination reloads the task 0.2 s later and the next
// input starts the next attempt): standing, the walk-button rhythm, pushes on the chest,
// and random input staying finite.
//
// The bare puppet cannot stand under the locomotion: its parts' spin limit (7 rad/s) cuts
// the uprighting (150 x sin(tilt / 2) rad/s) and its stiff drives snap the legs so that
// steps become leaps. These tests run it as the player's rig tunes it
// (ApplyLocomotionTuning, the leg guides' place and scale), as the test scene does.
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/physics/Physics.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using engine::Vec3;
namespace math = engine::math;

constexpr float kDt = puppet_test::kStep;
constexpr int StepsOf(float seconds) { return static_cast<int>(seconds / kDt + 0.5f); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kRandomSeeds = 5;  // the sanitizer build runs a sample of the seeds
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kRandomSeeds = 5;
#else
constexpr int kRandomSeeds = 50;
#endif
#else
constexpr int kRandomSeeds = 50;
#endif

class LocomotionPhysics : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    ground = AddGround();
    Build();
    TuneAsThePlayersRig(ground);
    BindWalkKey();
    tasks->OnTerminate.Add(engine::HandlerKey::Tagged(this, &terminations), [this] { ++terminations; });
    Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &steps), [this](float) { ++steps; });
    Clock::Init();
    Frames(1, kDt);  // a new clock skips its first frame
    rest = HipsHeight();
    start = CentreOfMass();
    facing = orientation->TransformDirection({0, -1, 0});
  }
  Vec3 CentreOfMass() const {
    Vec3 sum(0.0f);
    float mass = 0;
    for (auto& p : character->BodyParts->BodyParts) {
      sum += p->Body->WorldCenterOfMass() * p->Body->Mass();
      mass += p->Body->Mass();
    }
    return sum / mass;
  }
  float HipsHeight() const { return Part("Hips")->BodyPosition().y; }
  float Drift() const {
    Vec3 d = CentreOfMass() - start;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  float Forward() const { return glm::dot(CentreOfMass() - start, facing); }
  // Frames of one physics step each, as the game runs them at 50 frames a second.
  void Run(float seconds) { Frames(StepsOf(seconds), kDt); }
  // The first input: a tap of the left stick, which also lets physics run.
  void FirstInput() {
    Stick(true, {0, 0.5f});
    InputUpdate();
    Stick(true, {0, 0});
    InputUpdate();
    ASSERT_TRUE(Clock::AutoSimulatePhysics);
  }
  bool Finite() const {
    for (auto& p : character->BodyParts->BodyParts) {
      Vec3 x = p->Body->Position(), v = p->Body->Velocity(), w = p->Body->AngularVelocity();
      for (int i = 0; i < 3; ++i)
        if (!std::isfinite(x[i]) || !std::isfinite(v[i]) || !std::isfinite(w[i])) return false;
    }
    return true;
  }
  float TopSpeed() const {
    float top = 0;
    for (auto& p : character->BodyParts->BodyParts) top = std::max(top, glm::length(p->Body->Velocity()));
    return top;
  }

  engine::GameObject* ground = nullptr;
  int terminations = 0;
  int steps = 0;
  float rest = 0;
  Vec3 start{0.0f};
  Vec3 facing{0.0f};
};

// The standing puppet keeps within the drift a player's standing puppet may take in five
// minutes (0.3 m). Most of it comes in the first second: the feet go back to their guides,
// which sit behind the hips so that the walk button's push-off has room, and the body
// settles over them.
TEST_F(LocomotionPhysics, StandsForTwentySeconds) {
  FirstInput();
  float lowest = rest, drift = 0;
  for (int i = 0; i < StepsOf(20); ++i) {
    Frames(1, kDt);
    lowest = std::min(lowest, HipsHeight());
    drift = std::max(drift, Drift());
  }
  std::printf("standing 20 s (%d steps): lowest hips %.3f m of %.3f (%.0f%%), largest drift %.3f m\n", steps, lowest,
              rest, 100 * lowest / rest, drift);
  EXPECT_EQ(terminations, 0);
  EXPECT_FALSE(loco->Failed);
  EXPECT_GE(lowest, 0.9f * rest);
  EXPECT_LT(drift, 0.3f);
}

// The walk button pressed for 0.3 s and released for 0.2 s, for 20 s: the puppet keeps its
// feet and advances along its facing. The floor sits well below the measured advance (see
// the printed figure): rhythms of 0.26 to 0.34 s pressed and 0.16 to 0.22 s released walked
// 13 to 17 m; only a much quicker one (0.275 s / 0.168 s) fell.
constexpr float kWalkFloor = 8.0f;

TEST_F(LocomotionPhysics, TheWalkRhythmWalksAlongTheFacingWithoutFalling) {
  for (int cycle = 0; cycle < 40; ++cycle) {
    Walk(true);
    Run(0.3f);
    Walk(false);
    Run(0.2f);
  }
  std::printf("walking 20 s (%d steps): %.2f m along the facing, %d terminations, hips at %.2f m\n", steps,
              Forward(), terminations, HipsHeight());
  EXPECT_EQ(terminations, 0);
  EXPECT_FALSE(loco->Failed);
  EXPECT_GE(Forward(), kWalkFloor);
}

// Impulses on the chest, 2 s after the first input, then 6 s to recover or fall.
struct PushCase {
  const char* name;
  Vec3 impulse;  // N s
  bool falls;
};

class Pushes : public LocomotionPhysics, public ::testing::WithParamInterface<PushCase> {};

TEST_P(Pushes, SmallOnesAreRecoveredFromLargeOnesEndTheRun) {
  FirstInput();
  Run(2.0f);
  ASSERT_EQ(terminations, 0);
  Part("Chest")->Body->AddForce(GetParam().impulse, engine::ForceMode::Impulse);
  Run(6.0f);
  std::printf("push %s (%.0f N s): hips at %.2f m, %d terminations\n", GetParam().name, glm::length(GetParam().impulse),
              HipsHeight(), terminations);
  if (GetParam().falls) {
    EXPECT_GE(terminations, 1);
  } else {
    EXPECT_EQ(terminations, 0);
    EXPECT_GE(HipsHeight(), 0.9f * rest);
  }
}

const PushCase kPushes[] = {
    {"Forward2", {0, 0, 2}, false},     {"Forward10", {0, 0, 10}, false},  {"Backward10", {0, 0, -10}, false},
    {"Right10", {10, 0, 0}, false},     {"Left10", {-10, 0, 0}, false},    {"Forward60", {0, 0, 60}, true},
    {"Forward100", {0, 0, 100}, true},  {"Backward80", {0, 0, -80}, true}, {"Backward120", {0, 0, -120}, true},
    {"Right100", {100, 0, 0}, true},    {"Left60", {-60, 0, 0}, true},
};
INSTANTIATE_TEST_SUITE_P(Chest, Pushes, ::testing::ValuesIn(kPushes),
                         [](const auto& info) { return std::string(info.param.name); });

// The camera turned by 135 degrees before the first input: the walk button pushes the feet
// along the camera's right, across the puppet's facing. The puppet either turns and walks
// that way, or falls once, and the reload puts the camera back beside it and it walks along
// its facing; either way it ends at least 5 m along the camera's right of the end.
// Knocked over after a turn, the reload turns the camera back.
TEST_F(LocomotionPhysics, AfterTurningTheCameraTheWalkFollowsItOrTheReloadStartsBesideThePuppet) {
  Key("rightAlt", true);
  InputUpdate();
  Run(1.5f);
  Key("rightAlt", false);
  InputUpdate();
  for (int cycle = 0; cycle < 40; ++cycle) {
    Walk(true);
    Run(0.3f);
    Walk(false);
    Run(0.2f);
  }
  Vec3 right = cameraOrientation->TransformDirection({1, 0, 0});
  right.y = 0;
  right = glm::normalize(right);
  const float along = glm::dot(CentreOfMass() - start, right);
  std::printf("walking after a 135 degree camera turn: %.2f m along the camera's right, %.2f m along the facing, "
              "%d terminations\n", along, Forward(), terminations);
  EXPECT_LE(terminations, 1);
  EXPECT_GE(along, 5.0f);

  // Turned again and knocked over, the reload brings the camera back beside the puppet.
  Key("rightAlt", true);
  InputUpdate();
  Run(1.5f);
  Key("rightAlt", false);
  InputUpdate();
  const int before = terminations;
  Part("Chest")->Body->AddForce({0, 0, 100}, engine::ForceMode::Impulse);
  for (int i = 0; i < StepsOf(10) && terminations == before; ++i) Frames(1, kDt);
  ASSERT_EQ(terminations, before + 1);
  Run(0.5f);
  right = cameraOrientation->TransformDirection({1, 0, 0});
  right.y = 0;
  EXPECT_LT(math::Angle(right, facing), 5.0f);
}

// Turning the camera by 45 degrees while walking turns the walk with it: the walk follows
// the camera's right, where the walk button pushes.
TEST_F(LocomotionPhysics, TurningTheCameraWhileWalkingSteersTheWalk) {
  auto cycle = [&] {
    Walk(true);
    Run(0.3f);
    Walk(false);
    Run(0.2f);
  };
  for (int i = 0; i < 4; ++i) cycle();
  Key("rightAlt", true);
  cycle();
  Key("rightAlt", false);
  InputUpdate();
  for (int i = 0; i < 11; ++i) cycle();
  const Vec3 from = CentreOfMass();
  for (int i = 0; i < 24; ++i) cycle();
  Vec3 walked = CentreOfMass() - from;
  walked.y = 0;
  Vec3 right = cameraOrientation->TransformDirection({1, 0, 0});
  right.y = 0;
  const float offCamera = math::Angle(walked, right), offStart = math::Angle(walked, facing);
  std::printf("steering: %.2f m in the last 12 s, %.0f degrees off the camera's right, %.0f off the start facing, "
              "%d terminations\n", glm::length(walked), offCamera, offStart, terminations);
  EXPECT_EQ(terminations, 0);
  EXPECT_GE(glm::length(walked), 5.0f);
  EXPECT_LT(offCamera, offStart);
  EXPECT_GT(offStart, 20.0f);
}

// Knocks the standing puppet over and waits for the task's reload: the next attempt waits
// for its first input in the start pose.
class AfterAFall : public LocomotionPhysics {
 protected:
  void FallAndReload() {
    const int before = terminations;
    if (!Clock::AutoSimulatePhysics) FirstInput();
    Run(1.0f);
    Part("Chest")->Body->AddForce({0, 0, 100}, engine::ForceMode::Impulse);
    for (int i = 0; i < StepsOf(10) && terminations == before; ++i) Frames(1, kDt);
    ASSERT_EQ(terminations, before + 1) << "the push did not end the attempt";
    Run(0.5f);  // the reload comes 0.2 s after the termination
    ASSERT_FALSE(Clock::AutoSimulatePhysics);
    ASSERT_FALSE(loco->Failed);
  }
  // The target skeleton stands where it stood at load, bone for bone.
  void ExpectLoadedTargetPose() {
    for (size_t i = 0; i < loaded.size(); ++i) {
      SCOPED_TRACE(loaded[i].first->GetGameObject().Name());
      EXPECT_LT(glm::distance(loaded[i].first->Position(), loaded[i].second.first), 1e-4f);
      EXPECT_LT(math::Angle(loaded[i].first->Rotation(), loaded[i].second.second), 0.05f);
    }
  }
  void SetUp() override {
    LocomotionPhysics::SetUp();
    std::vector<engine::Transform*> open{character->PoseControl->TargetPoseRoot.Get()};
    while (!open.empty()) {
      engine::Transform* t = open.back();
      open.pop_back();
      loaded.push_back({t, {t->Position(), t->Rotation()}});
      for (engine::Transform* c : t->Children()) open.push_back(c);
    }
  }
  std::vector<std::pair<engine::Transform*, std::pair<Vec3, engine::Quat>>> loaded;
};

TEST_F(AfterAFall, TheReloadPutsTheWholeTargetSkeletonBackAndThePuppetStands) {
  FallAndReload();
  ExpectLoadedTargetPose();
  FirstInput();
  Run(10.0f);
  EXPECT_EQ(terminations, 1);
  EXPECT_GE(HipsHeight(), 0.9f * rest);
}

TEST_F(AfterAFall, TheWalkRhythmWalksAgain) {
  FallAndReload();
  start = CentreOfMass();
  for (int cycle = 0; cycle < 40; ++cycle) {
    Walk(true);
    Run(0.3f);
    Walk(false);
    Run(0.2f);
  }
  std::printf("walking 20 s after a fall: %.2f m along the facing, %d terminations\n", Forward(), terminations - 1);
  EXPECT_EQ(terminations, 1);
  EXPECT_GE(Forward(), kWalkFloor);
}

TEST_F(AfterAFall, FiveFallsInARowEachStandAgain) {
  for (int fall = 1; fall <= 5; ++fall) {
    SCOPED_TRACE(testing::Message() << "fall " << fall);
    FallAndReload();
    ExpectLoadedTargetPose();
    FirstInput();
    Run(4.0f);
    ASSERT_EQ(terminations, fall);
    EXPECT_GE(HipsHeight(), 0.9f * rest);
  }
}

// Should a body's state turn non-finite all the same, the attempt ends, the puppet is put
// back, and the log says so once.
TEST_F(LocomotionPhysics, ABodyThatLeavesTheNumbersEndsTheAttemptOnce) {
  FirstInput();
  Run(1.0f);
  engine::LogCapture log;
  Part("LowerLeg_L")->Body->SetVelocity({NAN, 0, 0});
  Run(1.0f);
  EXPECT_EQ(terminations, 1);
  EXPECT_TRUE(Finite());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("LowerLeg_L"));
  FirstInput();
  Run(5.0f);
  EXPECT_EQ(terminations, 1);
  EXPECT_GE(HipsHeight(), 0.9f * rest);
}

// With no floor under it the puppet falls: below the kill height the attempt ends, and the
// reload puts it back in its start pose.
TEST_F(LocomotionPhysics, FallingOffTheWorldEndsTheAttempt) {
  FirstInput();
  engine::DestroyImmediate(ground);
  for (int i = 0; i < StepsOf(10) && terminations == 0; ++i) Frames(1, kDt);
  ASSERT_EQ(terminations, 1);
  EXPECT_LT(Part("Hips")->BodyPosition().y, engine::Physics::KillHeight + 1.0f);
  Run(0.5f);
  EXPECT_NEAR(HipsHeight(), rest, 0.01f);
  EXPECT_FALSE(Clock::AutoSimulatePhysics);
}

// Random sticks, triggers and walk presses, changed every 0.1 to 0.5 s, for 30 s per seed:
// whatever the puppet does (falls and restarts included), its bodies stay finite and slower
// than 50 m/s.
TEST_F(LocomotionPhysics, RandomInputStaysFiniteAndBounded) {
  float top = 0;
  int totalTerminations = 0;
  for (int seed = 1; seed <= kRandomSeeds; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    if (seed > 1) {
      // A fresh attempt, as the task's reload gives it.
      tasks->Reset();
      Stick(true, {0, 0});
      Stick(false, {0, 0});
      Set(*pad, "leftTrigger", 0);
      Set(*pad, "rightTrigger", 0);
      Walk(false);
    }
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> axis(-1.0f, 1.0f), unit(0.0f, 1.0f), hold(0.1f, 0.5f);
    for (float t = 0; t < 30.0f;) {
      Stick(true, {axis(rng), axis(rng)});
      Stick(false, {axis(rng), axis(rng)});
      Set(*pad, "leftTrigger", unit(rng) < 0.5f ? 0.0f : unit(rng));
      Set(*pad, "rightTrigger", unit(rng) < 0.5f ? 0.0f : unit(rng));
      Key("space", unit(rng) < 0.3f);
      InputUpdate();
      const float h = hold(rng);
      for (int i = 0; i < StepsOf(h); ++i) {
        Frames(1, kDt);
        top = std::max(top, TopSpeed());
      }
      t += h;
      ASSERT_TRUE(Finite()) << "at " << t << " s";
    }
    EXPECT_LE(top, 50.0f);
    totalTerminations += terminations;
    terminations = 0;
  }
  std::printf("random input: %d seeds x 30 s, top part speed %.2f m/s, %d terminations\n", kRandomSeeds, top,
              totalTerminations);
}

}  // namespace
}  // namespace loco_test
