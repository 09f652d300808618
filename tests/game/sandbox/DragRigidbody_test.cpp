// The drag tool with real physics at 0.02 s, driven by injected touches and mouse input.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Layers.h"
#include "game/sandbox/DragRigidbody.h"
#include "tests/game/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Varnholt::Strideon::Snippets::DragRigidbody;

class DragTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    auto* go = engine::GameObject::Create("Drag");
    go->SetActive(false);
    drag = go->AddComponent<DragRigidbody>();
    drag->Cam = camera;
    drag->Layers = 1 << 0;
    go->SetActive(true);
  }
  // A box that floats where it is put.
  engine::Rigidbody* Floating(Vec3 at, float mass = 1.0f) {
    engine::Rigidbody* b = Box(at, mass);
    b->SetUseGravity(false);
    return b;
  }
  DragRigidbody* drag = nullptr;
};

TEST_F(DragTest, PickedInOneFramePulledFromTheNextFramesSteps) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  const Vec2 at = ScreenOf({0, 1, -0.25f});
  Finger(1, at);
  Frame();
  ASSERT_TRUE(drag->Bodies.ContainsKey(1));
  EXPECT_EQ(drag->Bodies.Get(1).Get(), box);
  EXPECT_NEAR(drag->Distances.Get(1), 9.75f, 1e-3f) << "camera to the hit point on the near face";
  EXPECT_NEAR(drag->PinPoints.Get(1).z, -0.25f, 1e-4f);
  EXPECT_EQ(box->Velocity(), Vec3(0)) << "this frame's step came before the pick";
  Finger(1, at + Vec2(60, 0));
  Frame();
  EXPECT_GT(box->Velocity().x, 0.5f) << "pulled right in the next frame's step";
  Lift(1, at + Vec2(60, 0));
  Frame();
  EXPECT_FALSE(drag->Bodies.ContainsKey(1));
  const Vec3 v = box->Velocity();
  Frame();
  EXPECT_NEAR(glm::length(box->Velocity()), glm::length(v), 1e-4f) << "no more pull";
}

TEST_F(DragTest, TouchBegunAndEndedInOneFrameNeverDrags) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  const Vec2 at = ScreenOf({0, 1, 0});
  Finger(1, at);
  Lift(1, at + Vec2(50, 0));
  Frame();
  EXPECT_EQ(drag->Bodies.Count(), 0);
  Frame();
  EXPECT_EQ(box->Velocity(), Vec3(0));
}

TEST_F(DragTest, EmptySpaceTouchBlocksThePointerAndNeverGrabs) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  const Vec2 onBox = ScreenOf({0, 1, 0});
  Finger(7, {50, 50});
  Frame();
  ASSERT_TRUE(drag->Bodies.ContainsKey(7));
  EXPECT_EQ(drag->Bodies.Get(7).Get(), nullptr);
  EXPECT_FALSE(drag->Distances.ContainsKey(7));
  MouseAt(onBox);
  MouseButton(true);
  Frame();
  EXPECT_EQ(drag->Body.Get(), nullptr) << "the pointer is not examined while a touch is tracked";
  Finger(7, onBox);  // slides over the box
  Frame(3);
  EXPECT_EQ(drag->Bodies.Get(7).Get(), nullptr);
  EXPECT_EQ(box->Velocity(), Vec3(0));
}

TEST_F(DragTest, TwoTouchesOnOneBodyEachPullAndEachHalves) {
  engine::Rigidbody* box = Floating({0, 1, 0}, 20.0f);
  Finger(1, ScreenOf({-0.15f, 1, -0.25f}));
  Finger(2, ScreenOf({0.15f, 1, -0.25f}));
  Frame();
  ASSERT_EQ(drag->Bodies.Count(), 2);
  EXPECT_EQ(drag->Bodies.Get(1).Get(), box);
  EXPECT_EQ(drag->Bodies.Get(2).Get(), box);
  // Fingers held still over the pins: no force, two halvings per step.
  box->SetVelocity({0, 0, 4});
  Clock::SimulatePhysics(kStep);
  EXPECT_NEAR(box->Velocity().z, 1.0f, 1e-4f);
  // Both pulled up: the body rises without turning; only one: it turns too.
  box->SetVelocity(Vec3(0));
  Finger(1, ScreenOf({-0.15f, 1.3f, -0.25f}));
  Finger(2, ScreenOf({0.15f, 1.3f, -0.25f}));
  Frame();
  EXPECT_GT(box->Velocity().y, 0.1f);
  EXPECT_LT(std::abs(box->AngularVelocity().z), 0.05f);
  Finger(2, ScreenOf({0.15f, 1.0f, -0.25f}));
  Frame(2);
  EXPECT_GT(std::abs(box->AngularVelocity().z), 0.05f) << "each force acts at its own pin";
}

TEST_F(DragTest, MissedPressKeepsTheBodyAndAReleaseClearsIt) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  MouseAt(ScreenOf({0, 1, 0}));
  MouseButton(true);
  Frame();
  ASSERT_EQ(drag->Body.Get(), box);
  EXPECT_NEAR(drag->Distance, 9.75f, 1e-3f);
  MouseButton(false);
  Frame();
  EXPECT_EQ(drag->Body.Get(), nullptr) << "a release lets go";
  // A body held (as after a press the tool saw) and a press over empty space.
  drag->Body = box;
  MouseAt({20, 20});
  MouseButton(true);
  Frame();
  EXPECT_EQ(drag->Body.Get(), box) << "a press that hits nothing changes nothing";
  // Press and release within one frame: the release wins.
  MouseButton(false);
  Frame();
  MouseAt(ScreenOf(box->Position()));
  MouseButton(true);
  MouseButton(false);
  Frame();
  EXPECT_EQ(drag->Body.Get(), nullptr);
}

TEST_F(DragTest, StrengthZeroOnlyHalvesTheVelocity) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  drag->Strength = 0;
  MouseAt(ScreenOf({0, 1, 0}));
  MouseButton(true);
  Frame();
  MouseAt(ScreenOf({0, 1, 0}) + Vec2(200, 0));
  box->SetVelocity({0, 0, 2});
  Frame();
  EXPECT_NEAR(box->Velocity().z, 1.0f, 1e-4f);
  EXPECT_NEAR(box->Velocity().x, 0.0f, 1e-6f);
}

TEST_F(DragTest, EmptyLayerMaskGrabsNothingButTracksTouches) {
  Floating({0, 1, 0});
  drag->Layers = 0;
  Finger(1, ScreenOf({0, 1, 0}));
  MouseAt(ScreenOf({0, 1, 0}));
  Frame();
  ASSERT_TRUE(drag->Bodies.ContainsKey(1));
  EXPECT_EQ(drag->Bodies.Get(1).Get(), nullptr);
}

TEST_F(DragTest, CrateFollowsAMovingTargetAtItsGrabDistance) {
  Floor();
  engine::Rigidbody* crate = Box({0, 0.25f, 0}, 5.0f);
  Vec2 at = ScreenOf({0, 0.25f, -0.25f});
  Finger(1, at);
  Frame();
  ASSERT_EQ(drag->Bodies.Get(1).Get(), crate);
  const float distance = drag->Distances.Get(1);
  // Swept 200 px right and lifted 40 px over 1.5 s (2.1 m/s at this distance; the pin
  // trails a moving target by some 1.25 cm per m/s at this mass).
  for (int i = 1; i <= 75; ++i) {
    Finger(1, at + Vec2(200, 40) * (i / 75.0f));
    Frame();
    if (i >= 25) {
      EXPECT_LT(glm::distance(drag->GrabPoint(), drag->TargetPoint()), 0.05f) << "frame " << i;
      EXPECT_NEAR(glm::distance(camera->GetTransform().Position(), drag->GrabPoint()), distance, 0.05f);
    }
  }
  EXPECT_GT(crate->Position().x, 2.5f) << "it came along";
}

TEST_F(DragTest, NegativeOrNonFiniteStrengthIsALoadError) {
  for (const char* strength : {"-1", "1e999"}) {
    const std::string doc = std::string(R"({ "objects": [ { "id": 1, "name": "D", "components": [
        { "type": "DragRigidbody", "fields": { "Strength": )") + strength + "} } ] } ] }";
    EXPECT_THROW(engine::SceneFile::Build(nlohmann::json::parse(doc), "drag.json",
                                          engine::SceneManager::ActiveScene()),
                 std::exception)
        << strength;
  }
}

// The mends: a touch that ended while the tool was off, and a pointer release while a
// touch is tracked.
TEST_F(DragTest, TouchEndedWhileOffIsDroppedAndReleaseClearsThePointer) {
  engine::Rigidbody* box = Floating({0, 1, 0});
  Finger(1, {50, 50});
  Frame();
  drag->SetEnabled(false);
  Lift(1, {50, 50});
  Frame(2);
  drag->SetEnabled(true);
  Frame();
  EXPECT_EQ(drag->Bodies.Count(), 0) << "gone from the screen";
  MouseAt(ScreenOf({0, 1, 0}));
  MouseButton(true);
  Frame();
  EXPECT_EQ(drag->Body.Get(), box) << "the pointer works again";

  Finger(2, {60, 60});
  MouseButton(false);
  Frame();
  EXPECT_EQ(drag->Body.Get(), nullptr) << "a release is seen even while a touch is tracked";
}

// Boxes light enough that the plain spring would overshoot more every step: held at the
// centre and near a corner, each settles on its target.
TEST_F(DragTest, LightBoxesSettleOnTheTarget) {
  struct Case {
    float mass;
    Vec3 pin;  // on the near face, relative to the centre
  };
  const Case cases[] = {{0.1f, {0, 0, -0.25f}}, {0.1f, {0.22f, 0.22f, -0.25f}}, {0.5f, {0, 0, -0.25f}},
                        {1.0f, {0.22f, -0.22f, -0.25f}}, {2.5f, {0.22f, 0.22f, -0.25f}}};
  for (const Case& c : cases) {
    engine::Rigidbody* box = Floating({0, 1, 0}, c.mass);
    const Vec2 at = ScreenOf(Vec3(0, 1, 0) + c.pin);
    Finger(1, at);
    Frame();
    ASSERT_EQ(drag->Bodies.Get(1).Get(), box);
    // 90 px over 0.2 s (some 7 m/s), then held.
    float fastest = 0;
    for (int i = 0; i < 50; ++i) {
      Finger(1, at + Vec2(80, 40) * std::min(1.0f, (i + 1) / 10.0f));
      Frame();
      fastest = std::max(fastest, glm::length(box->Velocity()));
    }
    EXPECT_LT(glm::distance(drag->GrabPoint(), drag->TargetPoint()), 0.01f) << c.mass << " kg";
    EXPECT_LT(fastest, 10.0f) << c.mass << " kg";
    Lift(1, at);
    Frame();
    engine::DestroyImmediate(&box->GetGameObject());
  }
}

TEST_F(DragTest, CrateSweptDownIntoTheFloorIsNotLaunched) {
  Floor();
  engine::Rigidbody* crate = Box({0, 0.25f, 0}, 2.0f);
  const Vec2 at = ScreenOf({0, 0.3f, -0.25f});
  Finger(1, at);
  Frame();
  ASSERT_EQ(drag->Bodies.Get(1).Get(), crate);
  float fastest = 0;
  for (int i = 1; i <= 60; ++i) {
    Finger(1, at + Vec2(150, -400) * std::min(1.0f, i / 10.0f));  // far below the floor
    Frame();
    fastest = std::max(fastest, glm::length(crate->Velocity()));
  }
  EXPECT_LT(fastest, 20.0f) << "it follows the finger sideways, no faster";
  EXPECT_GT(crate->Position().y, 0.0f) << "still on the floor";
}

TEST_F(DragTest, EffectiveMassIsLowerAwayFromTheCentre) {
  engine::Rigidbody* box = Floating({0, 1, 0}, 6.0f);
  Clock::SimulatePhysics(kStep);
  EXPECT_NEAR(DragRigidbody::EffectiveMass(*box, {0, 1, 0}), 6.0f, 1e-4f);
  // A cube of side 0.5: I = m s^2 / 6 = 0.25; at a corner |r|^2 = 0.1875.
  EXPECT_NEAR(DragRigidbody::EffectiveMass(*box, {0.25f, 1.25f, 0.25f}), 1.0f / (1.0f / 6 + 0.1875f / 0.25f), 1e-3f);
}

}  // namespace
}  // namespace sandbox_test

namespace sandbox_test {
namespace {

// Random drags by two fingers and the mouse on boxes of 0.1 to 20 kg and on a puppet's
// limbs: nothing turns into NaN and nothing is flung faster than 50 m/s.
class DragRandom : public SandboxFixture {};

TEST_F(DragRandom, FiftySeedsOfDragsStayFiniteAndBelow50MetresPerSecond) {
  Floor();
  float fastest = 0;
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    engine::Random rng(seed);
    auto* tool = engine::GameObject::Create("Drag");
    tool->SetActive(false);
    auto* drag = tool->AddComponent<DragRigidbody>();
    drag->Cam = camera;
    drag->Layers = (1 << 0) | (1 << Varnholt::Strideon::Layers::PuppetBody);
    tool->SetActive(true);
    std::vector<engine::GameObject*> made{tool};
    for (int i = 0; i < 5; ++i) {
      // Apart from each other and above the floor.
      const float size = rng.Range(0.2f, 0.8f);
      engine::Rigidbody* b =
          Box({-4.0f + 1.6f * i, size / 2 + rng.Range(0.01f, 1.0f), rng.Range(-1, 1)}, rng.Range(0.1f, 20.0f), size);
      made.push_back(&b->GetGameObject());
    }
    engine::GameObject* puppet = engine::Templates::Instantiate("Puppet");
    puppet->GetTransform().SetPosition({rng.Range(-1, 1), 0, 3});
    made.push_back(puppet);

    std::vector<engine::Rigidbody*> bodies;
    for (engine::GameObject* go : made)
      for (engine::Rigidbody* b : go->GetComponentsInChildren<engine::Rigidbody>()) bodies.push_back(b);

    // Each of two fingers and the mouse: a gesture that starts on a body (or anywhere),
    // moves at up to 1500 px/s and ends; then another.
    struct Hand {
      bool down = false;
      Vec2 at{0}, velocity{0};
      int left = 0;
    } hands[3];
    for (int frame = 0; frame < 100; ++frame) {
      for (int h = 0; h < 3; ++h) {
        Hand& hand = hands[h];
        if (!hand.down) {
          if (rng.Value() < 0.2f) {
            engine::Rigidbody* target = bodies[rng.Below(static_cast<uint32_t>(bodies.size()))];
            hand.at = rng.Value() < 0.8f ? ScreenOf(target->Position()) : Vec2(rng.Range(0, 1280), rng.Range(0, 720));
            hand.velocity = Vec2(rng.Range(-1500, 1500), rng.Range(-1500, 1500));
            hand.left = 5 + static_cast<int>(rng.Below(40));
            hand.down = true;
            if (h < 2) Finger(h + 1 + 10 * static_cast<int>(seed), hand.at);
            else MouseAt(hand.at), MouseButton(true);
          }
          continue;
        }
        hand.at = glm::clamp(hand.at + hand.velocity * kStep, Vec2(0), Vec2(1280, 720));
        if (--hand.left <= 0) {
          hand.down = false;
          if (h < 2) Lift(h + 1 + 10 * static_cast<int>(seed), hand.at);
          else MouseButton(false);
        } else if (h < 2) {
          Finger(h + 1 + 10 * static_cast<int>(seed), hand.at);
        } else {
          MouseAt(hand.at);
        }
      }
      Frame();
      for (engine::Rigidbody* b : bodies) {
        const Vec3 p = b->Position(), v = b->Velocity();
        ASSERT_TRUE(std::isfinite(p.x + p.y + p.z + v.x + v.y + v.z)) << "seed " << seed << " frame " << frame;
        fastest = std::max(fastest, glm::length(v));
        ASSERT_LT(glm::length(v), 50.0f) << "seed " << seed << " frame " << frame << " mass " << b->Mass();
      }
    }
    for (int h = 0; h < 2; ++h)
      if (hands[h].down) Lift(h + 1 + 10 * static_cast<int>(seed), hands[h].at);
    MouseButton(false);
    Frame();
    for (engine::GameObject* go : made) engine::DestroyImmediate(go);
  }
  std::printf("fastest body in 50 seeds of drags: %.1f m/s\n", fastest);
}

}  // namespace
}  // namespace sandbox_test
