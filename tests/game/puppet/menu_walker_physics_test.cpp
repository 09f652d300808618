// The Menu scene under real physics, headless, as the game runs it: frames of 1/60 s, physics
// at the 0.02 s step, real time advanced by the frame. Walking, standing, the head following
// its look target, a cube thrown at the spine, and the ten-minute soak through the run report.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/SteppingGait.h"
#include "tests/support/EngineFixture.h"

namespace menu_test {
namespace {

using engine::Vec3;
using Varnholt::Strideon::Gameplay::MenuAgentLocomotion;
using Varnholt::Strideon::Physics::BodyPart;
namespace math = engine::math;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

constexpr float kFrame = 1.0f / 60.0f;
constexpr int FramesOf(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

class MenuScene : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
  }
  // Loads the scene and runs until the walker is awake; `walk` replaces its walk offset.
  void Load(engine::Vec2 walk) {
    engine::SceneManager::LoadScene("Menu");
    for (int i = 0; i < 10 && !walker; ++i) {
      Frames(1, kFrame);
      auto found = engine::FindObjectsOfType<MenuAgentLocomotion>(true);
      if (!found.empty() && found[0]->IsActiveAndEnabled()) walker = found[0];
    }
    ASSERT_NE(walker, nullptr);
    walker->WalkVector = walk;
    walker->OnFell.Add(engine::HandlerKey::Tagged(this, &falls), [this](MenuAgentLocomotion&) { ++falls; });
    start = CentreOfMass();
  }
  Vec3 CentreOfMass() const {
    Vec3 sum(0.0f);
    for (auto& p : walker->Character->BodyParts->BodyParts) sum += p->Body->WorldCenterOfMass();
    return sum / static_cast<float>(walker->Character->BodyParts->BodyParts.size());
  }
  float Travel() const {
    Vec3 d = CentreOfMass() - start;
    return std::sqrt(d.x * d.x + d.z * d.z);
  }
  bool Finite() const {
    for (auto& p : walker->Character->BodyParts->BodyParts) {
      Vec3 a = p->Body->Position(), v = p->Body->Velocity();
      if (!std::isfinite(a.x + a.y + a.z + v.x + v.y + v.z)) return false;
    }
    return true;
  }
  void Run(float seconds) { Frames(FramesOf(seconds), kFrame); }
  // The physical head's front (its local -y) against the direction to `point`, degrees.
  float HeadAngleTo(Vec3 point) const {
    engine::Rigidbody& head = *walker->Head->Body;
    return math::Angle(head.Rotation() * Vec3(0, -1, 0), point - head.Position());
  }

  MenuAgentLocomotion* walker = nullptr;
  int falls = 0;
  Vec3 start{0.0f};
};

TEST_F(MenuScene, WalksAtLeastFiveMetresInAMinuteWithAtMostOneFall) {
  Load({0.0f, -0.5f});
  Run(60);
  EXPECT_GE(Travel(), 5.0f);
  EXPECT_LE(falls, 1);
  EXPECT_TRUE(Finite());
}

TEST_F(MenuScene, WithoutAWalkOffsetItStandsWithinHalfAMetreForAMinute) {
  Load({0.0f, 0.0f});
  float farthest = 0;
  for (int s = 0; s < 60; ++s) {
    Run(1);
    farthest = std::max(farthest, Travel());
  }
  EXPECT_LE(farthest, 0.5f);
  EXPECT_EQ(falls, 0);
}

TEST_F(MenuScene, TheHeadTurnsToItsLookTargetWithinASecond) {
  Load({0.0f, 0.0f});
  Run(2);
  engine::Rigidbody& chest = *walker->Chest->Body;
  const Vec3 front = math::SafeNormalize(math::ProjectOnPlane(chest.Rotation() * Vec3(0, -1, 0), math::kUp));
  const Vec3 right = glm::cross(math::kUp, front);
  const Vec3 eyes = walker->Head->Body->Position();
  struct Case {
    const char* name;
    float yaw, pitch;  // degrees from straight ahead, within the neck's limits
  };
  const Case cases[] = {{"ahead", 0, 0}, {"left", -25, 0}, {"right", 25, 0}, {"up", 0, 20}, {"down", 0, -20}};
  for (const Case& c : cases) {
    Vec3 d = math::AngleAxis(c.yaw, math::kUp) * (math::AngleAxis(-c.pitch, right) * front);
    Vec3 point = eyes + 3.0f * d;
    walker->LookTarget->SetPosition(point);
    Run(1);
    EXPECT_LE(HeadAngleTo(point), 15.0f) << c.name;
  }
  // Behind the chest: straight ahead again.
  walker->LookTarget->SetPosition(chest.Position() - 3.0f * front);
  Run(1);
  const Vec3 ahead = chest.Position() - 10.0f * (chest.Rotation() * math::kUp);
  EXPECT_LE(HeadAngleTo(ahead), 15.0f);
  EXPECT_EQ(falls, 0);
}

TEST_F(MenuScene, ACubeAtTheSpineMakesItStaggerAndAFallEndsInTheResetAndWalkingOn) {
  Load({0.0f, -0.5f});
  Run(5);
  ASSERT_EQ(falls, 0);
  engine::Rigidbody* cube = nullptr;
  bool staggered = false, fell = false;
  for (int seed = 1; seed <= 3; ++seed) {
    engine::Random random(seed);
    cube = Varnholt::Strideon::Gameplay::ThrowCube(*walker->Cube, walker->Chest->BodyPosition(),
                                                   walker->Spine->BodyPosition(), random, true);
    ASSERT_NE(cube, nullptr);
    EXPECT_NEAR(glm::length(cube->Velocity()), 30.0f, 3.0f);  // 0.1 s from about 3 m away
    const Vec3 chestBefore = walker->Chest->Body->Velocity();
    int fallsBefore = falls;
    for (int i = 0; i < FramesOf(1.5f); ++i) {
      Frames(1, kFrame);
      if (glm::length(walker->Chest->Body->Velocity() - chestBefore) > 0.5f) staggered = true;
    }
    fell = fell || falls > fallsBefore;
    engine::Destroy(&cube->GetGameObject());
    Run(0.5f);
    EXPECT_FALSE(walker->Failed) << "seed " << seed;  // reset 0.2 s after any fall
  }
  EXPECT_TRUE(staggered);
  const float before = Travel();
  const Vec3 from = CentreOfMass();
  Run(20);
  EXPECT_TRUE(Finite());
  const Vec3 d = CentreOfMass() - from;
  EXPECT_GT(std::sqrt(d.x * d.x + d.z * d.z), 1.0f) << "walked on from " << before << " m (fell: " << fell << ")";
}

// A headless run is a fixed sequence of frames (real time advanced by the frame too): two
// runs give the same figures.
TEST_F(MenuScene, TwoHeadlessRunsGiveTheSameFigures) {
  std::string reports[2];
  for (std::string& out : reports) {
    strideon::app::Options o;
    o.headless = true;
    o.scene = "Menu";
    o.seconds = 20;
    o.report = true;
    testing::internal::CaptureStdout();
    ASSERT_EQ(strideon::app::Run(o), 0);
    out = testing::internal::GetCapturedStdout();
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_NE(reports[0].find("\"falls\": 0"), std::string::npos) << reports[0];
}

// The soak as a player would run it: --headless --scene Menu --seconds 600 --report.
TEST_F(MenuScene, TenMinutesOfWalkingWithoutAFallAndEveryFigureFinite) {
  strideon::app::Options o;
  o.headless = true;
  o.scene = "Menu";
  o.seconds = kSanitized ? 60 : 600;
  o.report = true;
  testing::internal::CaptureStdout();
  int rc = strideon::app::Run(o);
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(rc, 0);
  std::printf("Menu soak: %s", out.c_str());
  auto report = nlohmann::json::parse(out);
  EXPECT_EQ(report["falls"], 0);
  EXPECT_EQ(report["finite"], true);
  EXPECT_GT(report["maxDistance"].get<float>(), kSanitized ? 3.0f : 10.0f);
}

}  // namespace
}  // namespace menu_test
