#pragma once
// Player-like trials of the test scene's puppet, headless, one physics step of 0.02 s per
// frame: the scene is loaded afresh, the rig's tuning applied, and a script of device
// inputs played into a keyboard and a gamepad while the trial counts terminations and
// measures the walk. The tuning search (tools/tune_walk.cpp) and the walking tests share
// these scripts.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/input/FeetController.h"
#include "game/input/InputControllers.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

namespace walk_trials {

using engine::Vec2;
using engine::Vec3;
using Varnholt::Strideon::Gameplay::LocomotionTuning;

inline constexpr float kStep = 0.02f;
inline constexpr const char* kWalkKey = "<Keyboard>/space";

// One timed input: a key or button (`control` on the keyboard or pad) to a value, a stick
// to a deflection, or an impulse on the chest along the puppet's starting frame
// (x: its right, z: its forward).
struct Input {
  enum class Kind { Key, PadControl, Stick, Push };
  float time = 0;
  Kind kind = Kind::Key;
  std::string control;
  bool left = true;
  Vec2 value{0.0f};
  Vec3 push{0.0f};
};

struct Script {
  std::string name;
  float seconds = 20;
  std::vector<Input> inputs;
};

struct Result {
  float forward = 0;   // the centre of mass's advance along the starting facing, m
  float travel = 0;    // its horizontal distance from the start at the end, m
  float maxDrift = 0;  // the largest such distance during the trial, m
  int terminations = 0;
  float firstTermination = -1;  // s into the trial, or -1
  bool finite = true;
  float alongCamera = 0;  // the centre of mass's advance along the camera's right at the end, m
  // At the end, how far the left foot stands above its start height and above the right
  // foot, m.
  float leftFootRise = 0, leftOverRight = 0;
};

inline Input KeyAt(float t, const char* key, bool down) {
  Input i;
  i.time = t;
  i.control = key;
  i.value = Vec2(down ? 1.0f : 0.0f, 0.0f);
  return i;
}
inline Input PadAt(float t, const char* control, float value) {
  Input i;
  i.time = t;
  i.kind = Input::Kind::PadControl;
  i.control = control;
  i.value = Vec2(value, 0.0f);
  return i;
}
inline Input StickAt(float t, bool left, Vec2 v) {
  Input i;
  i.time = t;
  i.kind = Input::Kind::Stick;
  i.left = left;
  i.value = v;
  return i;
}

// The walk button pressed for `press` s and released for `release` s; with `jitter`, every
// press and release moves by up to that many seconds at random (never below one step).
inline Script WalkRhythm(float press, float release, float jitter = 0, unsigned seed = 1, float seconds = 20) {
  char name[64];
  std::snprintf(name, sizeof name, "walk %.2f/%.2f%s", press, release, jitter > 0 ? " jitter" : "");
  Script s{name, seconds, {}};
  if (jitter > 0) s.name += " seed " + std::to_string(seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> noise(-jitter, jitter);
  for (float t = 0; t < seconds;) {
    const float down = std::max(kStep, press + (jitter > 0 ? noise(rng) : 0.0f));
    const float up = std::max(kStep, release + (jitter > 0 ? noise(rng) : 0.0f));
    s.inputs.push_back(KeyAt(t, "space", true));
    s.inputs.push_back(KeyAt(t + down, "space", false));
    t += down + up;
  }
  return s;
}

// Stepping by the feet: a foot lifted by its trigger (and, with `push`, its stick pushed
// toward screen right, the puppet's forward) for `period` s, then put down as the other
// foot starts, from the right foot on.
inline Script FeetSteps(float period, bool push, float seconds = 20) {
  char name[64];
  std::snprintf(name, sizeof name, "%s %.2f s per foot", push ? "lift+push" : "lift only", period);
  Script s{name, seconds, {}};
  bool right = true;
  for (float t = 0; t < seconds; t += period, right = !right) {
    s.inputs.push_back(PadAt(t, right ? "rightTrigger" : "leftTrigger", 1.0f));
    if (push) s.inputs.push_back(StickAt(t, !right, {1.0f, 0.0f}));
    s.inputs.push_back(PadAt(t + period, right ? "rightTrigger" : "leftTrigger", 0.0f));
    if (push) s.inputs.push_back(StickAt(t + period, !right, {0.0f, 0.0f}));
  }
  return s;
}

// The camera turned by 135 degrees before the first input (its key held 1.5 s), then the
// committed walk rhythm for 20 s: the walk button pushes the feet along the camera's right.
inline Script CameraTurnThenWalk() {
  Script s = WalkRhythm(0.3f, 0.2f);
  for (Input& i : s.inputs) i.time += 1.5f;
  s.inputs.insert(s.inputs.begin(), {KeyAt(0, "rightAlt", true), KeyAt(1.5f, "rightAlt", false)});
  s.name = "walk after a 135 degree camera turn";
  s.seconds = 21.5f;
  return s;
}

// The left foot lifted fully (its trigger held) from the first input for 0.8 s.
inline Script FullLift() { return {"full lift of the left foot", 0.8f, {PadAt(0, "leftTrigger", 1.0f)}}; }

// One tap of the left stick (which starts the attempt), then nothing.
inline Script Standing(float seconds) {
  Script s{"standing " + std::to_string(static_cast<int>(seconds)) + " s", seconds, {}};
  s.inputs.push_back(StickAt(0, true, {0.0f, 0.5f}));
  s.inputs.push_back(StickAt(kStep, true, {0.0f, 0.0f}));
  return s;
}

// `s` with an impulse on the chest at `at` s, named for it.
inline Script WithPush(Script s, const std::string& name, Vec3 push, float at) {
  s.name = name;
  Input i;
  i.time = at;
  i.kind = Input::Kind::Push;
  i.push = push;
  s.inputs.push_back(i);
  std::stable_sort(s.inputs.begin(), s.inputs.end(), [](const Input& a, const Input& b) { return a.time < b.time; });
  return s;
}

// Standing after one tap, with an impulse on the chest at `at` s.
inline Script PushWhileStanding(const char* direction, Vec3 push, float at = 2.0f, float seconds = 8) {
  return WithPush(Standing(seconds), std::string("push ") + direction + " while standing", push, at);
}

// The committed walk rhythm with an impulse on the chest at `at` s, mid-stride.
inline Script PushWhileWalking(const char* direction, Vec3 push, float at = 6.15f, float seconds = 14) {
  return WithPush(WalkRhythm(0.3f, 0.2f, 0, 1, seconds), std::string("push ") + direction + " while walking", push, at);
}

namespace detail {
inline Vec3 CentreOfMass(Varnholt::Strideon::Gameplay::Character& c) {
  Vec3 sum(0.0f);
  float mass = 0;
  for (auto& p : c.BodyParts->BodyParts) {
    sum += p->Body->WorldCenterOfMass() * p->Body->Mass();
    mass += p->Body->Mass();
  }
  return sum / mass;
}
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace detail

// Plays `script` into a fresh load of the test scene with `tuning` applied. The engine must
// be headless with manual real time (as the tests and the search command set it up).
// `watch`, when given, sees the time and the centre of mass after every step.
inline Result Run(const Script& script, const LocomotionTuning& tuning,
                  const std::function<void(float, Vec3)>& watch = nullptr) {
  using namespace Varnholt::Strideon::Gameplay;
  engine::Engine& eng = engine::Engine::Get();
  eng.Reset();
  engine::InputSystem& in = engine::InputSystem::Get();
  in.Reset();
  Controls::InputControllers::Reset();
  engine::InputFrameSystem::Ensure();
  engine::SceneManager::LoadScene("PuppetTest");
  auto frame = [&] {
    engine::Time::AdvanceManualRealtime(kStep);
    eng.RunFrame(kStep);
  };
  GameAgentLocomotion* loco = nullptr;
  for (int i = 0; i < 10 && !loco; ++i) {
    frame();
    auto found = engine::FindObjectsOfType<GameAgentLocomotion>(true);
    if (!found.empty()) loco = found.front();
  }
  Result r;
  if (!loco || !loco->Character) {
    r.finite = false;
    return r;
  }
  Character& character = *loco->Character;
  ApplyLocomotionTuning(character, nullptr, tuning);
  for (auto* floor : engine::FindObjectsOfType<engine::Collider>(true))
    if (floor->GetGameObject().Layer() == kTestGroundLayer) floor->SetFriction(tuning.friction);
  loco->RightLegGuide->SetLocalPosition(LegGuidePosition(true, tuning));
  loco->LeftLegGuide->SetLocalPosition(LegGuidePosition(false, tuning));
  loco->RightLegGuide->SetLocalScale(Vec3(tuning.legGuideScale));
  loco->LeftLegGuide->SetLocalScale(Vec3(tuning.legGuideScale));

  engine::Keyboard& keyboard = in.AddDevice<engine::Keyboard>();
  engine::Gamepad& pad = in.AddDevice<engine::Gamepad>();
  Controls::InputControllers::GetController<Controls::FeetController>("FeetController")
      .FeetMap()
      .SingleButtonStep()
      .ApplyBindingOverride(0, kWalkKey);
  Managers::TaskManager* tasks = Managers::TaskManager::Instance();
  int terminations = 0;
  if (tasks) tasks->OnTerminate.Add(engine::HandlerKey::Tagged(&terminations, &terminations), [&] { ++terminations; });

  const Vec3 start = detail::CentreOfMass(character);
  auto& leftFoot = *character.BodyParts->GetBodyPart("Foot_L");
  auto& rightFoot = *character.BodyParts->GetBodyPart("Foot_R");
  const float leftFootStart = leftFoot.BodyPosition().y;
  Vec3 facing = loco->Orientation->TransformDirection({0, -1, 0});
  facing.y = 0;
  facing = glm::normalize(facing);
  const Vec3 right = glm::cross(Vec3(0, 1, 0), facing);  // one side of the puppet; -x the other
  const int steps = static_cast<int>(script.seconds / kStep + 0.5f);
  size_t next = 0;
  for (int n = 0; n < steps; ++n) {
    const float t = n * kStep;
    while (next < script.inputs.size() && script.inputs[next].time <= t + 1e-6f) {
      const Input& i = script.inputs[next++];
      switch (i.kind) {
        case Input::Kind::Key:
        case Input::Kind::PadControl: {
          engine::InputDevice& d = i.kind == Input::Kind::Key ? static_cast<engine::InputDevice&>(keyboard)
                                                               : static_cast<engine::InputDevice&>(pad);
          engine::DeviceState s = d.CopyState();
          s[d[i.control].Slot()] = i.value;
          in.QueueStateEvent(d, s);
          break;
        }
        case Input::Kind::Stick: {
          engine::DeviceState s = pad.CopyState();
          pad.WriteRawStick(s, i.left, i.value);
          in.QueueStateEvent(pad, s);
          break;
        }
        case Input::Kind::Push:
          if (auto* chest = character.BodyParts->GetBodyPart("Chest"))
            chest->Body->AddForce(right * i.push.x + Vec3(0, i.push.y, 0) + facing * i.push.z,
                                  engine::ForceMode::Impulse);
          break;
      }
    }
    frame();
    if (terminations > 0 && r.firstTermination < 0) r.firstTermination = t;
    const Vec3 c = detail::CentreOfMass(character);
    if (!detail::Finite(c)) {
      r.finite = false;
      break;
    }
    if (watch) watch(t + kStep, c);
    Vec3 d = c - start;
    d.y = 0;
    r.maxDrift = std::max(r.maxDrift, glm::length(d));
  }
  const Vec3 d = detail::CentreOfMass(character) - start;
  r.forward = glm::dot(d, facing);
  r.travel = std::sqrt(d.x * d.x + d.z * d.z);
  r.terminations = terminations;
  Vec3 cameraRight = loco->CameraOrientation->TransformDirection({1, 0, 0});
  cameraRight.y = 0;
  r.alongCamera = glm::dot(d, engine::math::SafeNormalize(cameraRight));
  r.leftFootRise = leftFoot.BodyPosition().y - leftFootStart;
  r.leftOverRight = leftFoot.BodyPosition().y - rightFoot.BodyPosition().y;
  if (tasks) tasks->OnTerminate.Remove(engine::HandlerKey::Tagged(&terminations, &terminations));
  eng.Reset();
  in.Reset();
  Controls::InputControllers::Reset();
  return r;
}

}  // namespace walk_trials
