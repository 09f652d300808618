/*
 * Drives a particle system through fixed 1/60 s frames or direct emission, then compares its live
 * counts, positions, velocities and lifetimes with values worked out by hand. The fixture hands
 * out a system with rate emission and start speed at zero, and a test switches on just what it
 * measures. Tests that loop over cases destroy their object before the next pass, so systems do
 * not pile up. The last test goes through the scene loader instead and checks which field values
 * it refuses.
 */
#include "engine/particles/ParticleSystem.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class Particles : public test::EngineFixture {
 protected:
  // A system that emits nothing by itself: the tests emit or set rates.
  ParticleSystem* System(Vec3 at = Vec3(0)) {
    GameObject* go = GameObject::Create("Particles");
    go->GetTransform().SetPosition(at);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->RateOverTime = 0;
    ps->StartSpeed = 0;
    ps->StartSizeMin = ps->StartSizeMax = 0.1f;
    // Outlasts the longest run on this default, 300 frames or 5 s, so no particle expires unless a
    // test shortens the lifetime.
    ps->StartLifetime = 100;
    return ps;
  }
  // A floor whose top face is at y = 0.
  void Floor() {
    GameObject* floor = GameObject::Create("Floor");
    floor->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
  }
};

struct EmissionCase {
  const char* name;
  float rate, lifetime;
  int burst;
  float seconds;
  int expected;
};

TEST_F(Particles, EmitsAtItsRateAndRetiresAtTheEndOfTheLifetime) {
  // Expected counts are live particles at the end, not particles emitted: a rate of 20 for 3 s
  // emits 60, but a 0.5 s lifetime leaves 20 * 0.5 = 10.
  const EmissionCase cases[] = {
      {"rate alone", 30, 100, 0, 2, 60},
      {"rate against lifetime", 20, 0.5f, 0, 3, 10},
      {"a burst at the start", 0, 100, 7, 1, 7},
      {"burst and rate", 10, 100, 5, 1, 15},
      {"a burst dies with its lifetime", 0, 0.5f, 7, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleSystem* ps = System();
    ps->RateOverTime = c.rate;
    ps->StartLifetime = c.lifetime;
    ps->Duration = 100;
    if (c.burst) ps->Bursts = {{0, c.burst}};
    ps->Play();
    // Rounded because 2 / kDt in floats may land just under 120, and a plain cast would then lose
    // a frame.
    Frames(static_cast<int>(std::lround(c.seconds / kDt)), kDt);
    // One particle of slack covers an emission or expiry that falls on the last frame's boundary.
    EXPECT_NEAR(ps->ParticleCount(), c.expected, 1);
    for (float life : ps->RemainingLifetimes()) {
      EXPECT_GT(life, 0);
      EXPECT_LE(life, c.lifetime);
    }
    DestroyImmediate(&ps->GetGameObject());
  }
}

TEST_F(Particles, FallsAsHalfGTSquared) {
  ParticleSystem* ps = System(Vec3(0, 10, 0));
  ps->GravityModifier = 1;
  ps->Emit(1);
  Frames(60, kDt);
  const float g = -Physics::Gravity().y;
  const float drop = 10 - ps->Positions()[0].y;
  // 60 frames make t = 1 s. The 1% tolerance is tight enough to tell integrators apart: adding
  // gravity to the velocity before moving would give 1830/3600 g = 0.508 g, which is 1.7% too far.
  EXPECT_NEAR(drop, 0.5f * g * 1.0f, 0.01f * 0.5f * g);
  EXPECT_NEAR(ps->Velocities()[0].y, -g, 0.01f * g);
}

TEST_F(Particles, ComesToRestOnTheFloorAndNeverBelowIt) {
  Floor();
  ParticleSystem* ps = System(Vec3(0, 2, 0));
  ps->GravityModifier = 1;
  ps->Collision = true;
  ps->Bounce = 0.4f;
  ps->Emit(1);
  // Half the 0.1 start size that System() sets; the particle rests with its centre this far above
  // the floor.
  const float radius = 0.05f;
  for (int i = 0; i < 300; ++i) {
    Frames(1, kDt);
    ASSERT_GE(ps->Positions()[0].y, radius - 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(ps->Positions()[0].y, radius, 0.01f);
  EXPECT_LT(std::abs(ps->Velocities()[0].y), 0.5f);
}

TEST_F(Particles, ReboundsAtTheBounceFactor) {
  Floor();
  for (float bounce : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(bounce);
    ParticleSystem* ps = System(Vec3(0, 0.5f, 0));
    ps->Collision = true;
    ps->Bounce = bounce;
    ps->Emit(1);
    // Written straight into the live velocity. Covering 0.45 m at 6 m/s takes 0.075 s, so the hit
    // comes in the fifth of the 20 frames.
    ps->Velocities()[0] = Vec3(0, -6, 0);
    Frames(20, kDt);  // down 0.45 m to the floor, then back
    EXPECT_NEAR(ps->Velocities()[0].y, 6 * bounce, 1e-3f);
    DestroyImmediate(&ps->GetGameObject());
  }
}

TEST_F(Particles, StaysInTheWorldWhileTheEmitterMovesUnlessLocal) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world);
    ParticleSystem* ps = System(Vec3(1, 0, 0));
    ps->WorldSpace = world;
    ps->Emit(1);
    Frames(1, kDt);
    ps->GetTransform().SetPosition(Vec3(6, 0, 0));
    Frames(1, kDt);
    const Vec3 p = ps->Positions()[0];
    // A local particle's position is relative to the emitter, so it has to go through the
    // transform before the two modes can be compared.
    const Vec3 seen = world ? p : ps->GetTransform().TransformPoint(p);
    EXPECT_NEAR(seen.x, world ? 1.0f : 6.0f, 1e-4f);
    DestroyImmediate(&ps->GetGameObject());
  }
}

TEST_F(Particles, StartSpeedChangedWhilePlayingGoesToLaterParticles) {
  ParticleSystem* ps = System();
  ps->ShapeAngle = 0;
  ps->StartSpeed = 2;
  ps->Emit(1);
  ps->StartSpeed = 9;
  ps->Emit(1);
  ASSERT_EQ(ps->ParticleCount(), 2);
  EXPECT_FLOAT_EQ(ps->Velocities()[0].z, 2);  // along the emitter's forward axis
  EXPECT_FLOAT_EQ(ps->Velocities()[1].z, 9);
}

TEST_F(Particles, StopEndsEmissionAndLiveParticlesRunOut) {
  ParticleSystem* ps = System();
  ps->RateOverTime = 60;
  ps->StartLifetime = 0.5f;
  ps->Play();
  Frames(30, kDt);
  ps->Stop();
  EXPECT_GT(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsAlive());
  // The lifetime is 30 frames; the extra one lets a particle born in the last frame before Stop
  // run out too.
  Frames(31, kDt);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(Particles, ARaisedMaximumKeepsTheLiveParticles) {
  ParticleSystem* ps = System();
  ps->SetMaxParticles(4);
  // Emitting past the maximum drops the surplus without an error.
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 4);
  ps->SetMaxParticles(8);
  EXPECT_EQ(ps->ParticleCount(), 4);
  ps->Emit(10);
  EXPECT_EQ(ps->ParticleCount(), 8);
  EXPECT_THROW(ps->SetMaxParticles(0), Error);
}

// A template whose one field is replaced.
nlohmann::json Doc(const char* field, nlohmann::json value) {
  nlohmann::json fields = {{"RateOverTime", 5}};
  // Overwrites the 5 when the field is RateOverTime; another name is added beside it.
  fields[field] = std::move(value);
  return {{"objects",
           {{{"id", 1},
             {"name", "Blood"},
             {"components", {{{"type", "ParticleSystem"}, {"id", 2}, {"fields", fields}}}}}}}};
}

TEST_F(Particles, ATemplateWithValuesThatMakeNoSystemFailsNamingTheField) {
  // Infinity and NaN are written as strings because JSON has no number for them.
  const std::pair<const char*, nlohmann::json> bad[] = {
      {"StartLifetime", -1},       {"StartLifetime", "Infinity"}, {"RateOverTime", -0.5},
      {"RateOverTime", "NaN"},     {"StartSpeed", -3},            {"StartSizeMax", "Infinity"},
      {"StartSizeMin", -0.1},      {"MaxParticles", 0},
      {"MaxParticles", ParticleSystem::kMaxParticlesCap + 1},
  };
  for (const auto& [field, value] : bad) {
    SCOPED_TRACE(std::string(field) + " = " + value.dump());
    try {
      SceneFile::Build(Doc(field, value), "Blood.json", nullptr);
      ADD_FAILURE() << "loaded";
    } catch (const Error& e) {
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
  // A refused template must not leave a half-built system registered.
  EXPECT_TRUE(ParticleSystem::AllSystems().empty());
  // The cap itself is still a legal value; the table above refuses one more than it.
  EXPECT_NO_THROW(SceneFile::Build(Doc("MaxParticles", ParticleSystem::kMaxParticlesCap), "Blood.json", nullptr));
}

}  // namespace
}  // namespace engine
