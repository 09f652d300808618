/*
 * Keeps one pulse at a time in a function-local static. Start cancels the running pulse, records
 * the speeds it finds and those it sets, and schedules a routine to end it. Cancel and that
 * routine both finish in End, which does nothing when no pulse runs.
 */
#include "game/persistence/GamepadPulse.h"

#include <algorithm>

#include "engine/input/InputSystem.h"
#include "game/core/Clock.h"

namespace Varnholt::Utils {
namespace {

struct Pulse {
  bool running = false;
  int padId = 0;
  float foundLow = 0, foundHigh = 0;
  float setLow = 0, setHigh = 0;
  engine::RoutineHandle routine;
};

Pulse& P() {
  static Pulse p;
  return p;
}

// Puts the pad back (if it is still there and unchanged) and forgets the pulse.
void End() {
  Pulse& p = P();
  if (!p.running) return;
  p.running = false;
  auto* pad = dynamic_cast<engine::Gamepad*>(engine::InputSystem::Get().FindDevice(p.padId));
  // Found at 0.2, set to 0.8 and now at 0.5 means another caller took over, so 0.5 stays.
  if (pad && pad->LowMotorSpeed() == p.setLow && pad->HighMotorSpeed() == p.setHigh)
    pad->SetMotorSpeeds(p.foundLow, p.foundHigh);
}

engine::Routine EndAfter(double seconds) {
  co_await engine::WaitRealSeconds{static_cast<float>(seconds)};
  // Forgotten first, so a later Cancel does not stop a routine that has already run out.
  P().routine = {};
  End();
}

}  // namespace

bool GamepadPulse::Start(engine::Gamepad& pad, float speed, double seconds) {
  Cancel();
  if (!Strideon::Systems::Clock::Instance()) return false;
  speed = std::clamp(speed, 0.0f, 1.0f);
  Pulse& p = P();
  p.padId = pad.Id();
  p.foundLow = pad.LowMotorSpeed();
  p.foundHigh = pad.HighMotorSpeed();
  pad.SetMotorSpeeds(std::max(p.foundLow, speed), std::max(p.foundHigh, speed));
  // Read back from the pad, because End compares against what the pad reports.
  p.setLow = pad.LowMotorSpeed();
  p.setHigh = pad.HighMotorSpeed();
  p.running = true;
  p.routine = Strideon::Systems::Clock::StartCoroutineWrap(EndAfter(std::max(seconds, 0.0)));
  return true;
}

void GamepadPulse::Cancel() {
  Pulse& p = P();
  if (p.routine) Strideon::Systems::Clock::StopCoroutineWrap(p.routine);
  p.routine = {};
  End();
}

bool GamepadPulse::Running() { return P().running; }

}  // namespace Varnholt::Utils
