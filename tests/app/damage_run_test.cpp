// Damage in whole runs: the damage test scene's scripted drop tears limbs off and bleeds,
// and the break force it uses holds through walking on a flat floor.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/InputScript.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/input/InputControllers.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/authoring/DamageAuthoring.h"
#include "tests/support/RunFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::GameAgentLocomotion;
using Varnholt::Strideon::Physics::PuppetBodyParts;
using Varnholt::Strideon::Systems::Clock;

// Checks damage from both sides: a scripted drop must cut and bleed, while walking must cut
// nothing. The first test hands a whole headless run to the app's runner and judges it by the JSON
// report printed on stdout. The second drives the engine frame by frame instead, because it has to
// set the break force and hook the cut and post-physics events on the live puppet. Its handlers
// write into locals of the loop body, and each rhythm ends by resetting engine, input and clock
// for the next.
class DamageRun : public engine::test::RunFixture {};

TEST_F(DamageRun, TheScriptedDropTearsALimbOffHurtsAndBleeds) {
  Options o;
  o.headless = true;
  o.scene = "DamageTest";
  o.seconds = 15;
  o.input = engine::Assets::Path("input/damage-drop.txt");
  o.report = true;
  // The report is parsed from everything captured here, so any other text on stdout would make the
  // parse throw.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int rc = strideon::app::Run(o);
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string errors = testing::internal::GetCapturedStderr();
  // Stops before the parse, so a failed run shows its error output rather than a JSON exception.
  ASSERT_EQ(rc, 0) << errors;
  nlohmann::json report = nlohmann::json::parse(out);
  EXPECT_GE(report["cuts"].get<int>(), 1) << out;
  EXPECT_LT(report["health"].get<float>(), 100) << out;
  EXPECT_GT(report["maxBloodParticles"].get<int>(), 0) << out;
  EXPECT_TRUE(report["finite"].get<bool>());
}

struct Rhythm {
  const char* name;
  const char* script;
};

// The test scene's flat floor, its puppet's joints at the damage test's break force, the
// walk button at player rhythms: nothing tears.
TEST_F(DamageRun, WalkingOnAFlatFloorAtTheBreakForceTearsNothing) {
  // Each script spans the same 20 s: 40 repeats of 0.5 s, 80 of 0.25 s and 20 of 1 s. Only the
  // press length and pace differ.
  const Rhythm rhythms[] = {
      {"the walking rhythm", "bind SingleButtonStep 0 <Keyboard>/space\nrepeat 0.5 40\n0.0 <Keyboard>/space 1\n"
                             "0.3 <Keyboard>/space 0\nend\n"},
      {"quick taps", "bind SingleButtonStep 0 <Keyboard>/space\nrepeat 0.25 80\n0.0 <Keyboard>/space 1\n"
                     "0.12 <Keyboard>/space 0\nend\n"},
      {"long presses", "bind SingleButtonStep 0 <Keyboard>/space\nrepeat 1.0 20\n0.0 <Keyboard>/space 1\n"
                       "0.7 <Keyboard>/space 0\nend\n"},
  };
  for (const Rhythm& r : rhythms) {
    SCOPED_TRACE(r.name);
    engine::InputFrameSystem::Ensure();
    engine::SceneManager::LoadScene("PuppetTest");
    InputScript script = InputScript::Parse(r.script, r.name);
    engine::Engine& eng = engine::Engine::Get();
    PuppetBodyParts* parts = nullptr;
    int cuts = 0;
    float strongest = 0;
    double seconds = 0;
    bool installed = false;
    constexpr float kFrame = 1.0f / 60.0f;
    // 1200 frames of 1/60 s make 20 s. Script time starts at the install, so frames spent waiting
    // for the puppet cut the script's tail.
    for (int frame = 0; frame < 20 * 60; ++frame) {
      if (!parts) {
        auto found = engine::FindObjectsOfType<PuppetBodyParts>(true);
        // Waits for an enabled puppet; once `parts` is set this block is skipped, so the handlers
        // are added once per rhythm.
        if (!found.empty() && found.front()->IsActiveAndEnabled()) {
          parts = found.front();
          parts->SetJointBreakForce(Varnholt::Strideon::Authoring::kDamageTestBreakForce);
          for (auto& ref : parts->BodyParts)
            ref->OnCut.Add(engine::HandlerKey::Tagged(this, &cuts), [&cuts](float, auto&) { ++cuts; });
          // Keeps the peak over every joint and physics step, for the failure message and the
          // check that joints were loaded.
          Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &strongest), [&](float) {
            for (auto& ref : parts->BodyParts)
              if (auto* j = ref->GetComponent<engine::ConfigurableJoint>())
                strongest = std::max(strongest, glm::length(j->CurrentForce()));
          });
        }
      }
      if (parts && !installed) {
        script.Install();
        installed = true;
      }
      // Queued before the frame runs, so an event due at 0.0 is there for the first frame after
      // the install.
      if (installed) script.QueueDue(seconds);
      engine::Time::AdvanceManualRealtime(kFrame);
      eng.RunFrame(kFrame);
      if (installed) seconds += kFrame;
    }
    // Comes before the assertion below, whose early return would otherwise leave the clock calling
    // a handler that refers to dead locals.
    Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, &strongest));
    ASSERT_NE(parts, nullptr);
    RecordProperty(std::string("strongest joint force, ") + r.name, std::to_string(static_cast<int>(strongest)));
    EXPECT_EQ(cuts, 0) << "strongest joint force " << strongest << " N";
    // Without this, a puppet whose joints carried no load would pass with zero cuts.
    EXPECT_GT(strongest, 0);
    eng.Reset();
    engine::InputSystem::Get().Reset();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
    Clock::ResetForTests();
  }
}

}  // namespace
}  // namespace strideon::app
