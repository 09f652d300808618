/*
 * Takes the simulation back to a stored snapshot and replays it up to the present whenever a
 * snapshot from rollbackFrames steps ago exists. ClockUpdate drives this with its own accumulator,
 * so OnEnable switches the clock's automatic physics off and OnDisable puts back the value it
 * found. realFrame and realTime count the steps that are due, while currentFrame and physicsTime
 * tell where the simulation stands. Records live in history under their frame number, and retired
 * ones wait in spare_ for RecordUnder to reuse.
 */
#include "game/sandbox/RollbackTest.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Testing::RollbackTest, "RollbackTest");

namespace Varnholt::Testing {

using Strideon::Systems::Clock;

void RollbackTest::Visit(engine::FieldVisitor& v) {
  v.Field("transforms", transforms);
  v.Field("rollbackFrames", rollbackFrames);
  if (v.Reading() && (rollbackFrames < 0 || rollbackFrames > kMaxRollbackFrames)) {
    const int clamped = std::clamp(rollbackFrames, 0, kMaxRollbackFrames);
    engine::Log::Warning(v.Where() + ": rollbackFrames " + std::to_string(rollbackFrames) + " is outside 0.." +
                         std::to_string(kMaxRollbackFrames) + "; " + std::to_string(clamped) + " is used");
    rollbackFrames = clamped;
  }
}

void RollbackTest::OnEnable() {
  // The list is rebuilt at each enable and not extended afterwards, so a body created later is
  // neither recorded nor restored.
  rigidbodies.clear();
  for (engine::Rigidbody* body : engine::FindObjectsOfType<engine::Rigidbody>()) rigidbodies.emplace_back(body);
  Clock::OnUpdate.Add(this, &RollbackTest::ClockUpdate);
  Clock::OnPostPhysics.Add(this, &RollbackTest::PostPhysicsStep);
  Clock::OnPrePhysics.Add(this, &RollbackTest::PrePhysicsStep);
  autoSimulateAtEnable_ = Clock::AutoSimulatePhysics;
  Clock::AutoSimulatePhysics = false;
}

void RollbackTest::OnDisable() {
  Clock::OnUpdate.Remove(this, &RollbackTest::ClockUpdate);
  Clock::OnPostPhysics.Remove(this, &RollbackTest::PostPhysicsStep);
  Clock::OnPrePhysics.Remove(this, &RollbackTest::PrePhysicsStep);
  Clock::AutoSimulatePhysics = autoSimulateAtEnable_;
}

void RollbackTest::PrePhysicsStep(float) {}
void RollbackTest::PostPhysicsStep(float) {}

void RollbackTest::StepPhysics(float dt) {
  Clock::SimulatePhysics(dt);
  physicsTime += dt;
  currentFrame += 1;
}

void RollbackTest::Retire(History::iterator it) {
  // Enough for the records of a steady frame; what a long frame leaves beyond that goes.
  const size_t keep = static_cast<size_t>(std::max(rollbackFrames, 0)) + 1;
  // Extracting the map node keeps its GameState and the capacity of its vectors, so a reused
  // record need not allocate again. With rollbackFrames 3, up to 4 nodes are kept.
  if (spare_.size() < keep) spare_.push_back(history.extract(it));
  else history.erase(it);
}

RollbackTest::GameState& RollbackTest::RecordUnder(int frame) {
  // One search serves twice: it finds a record to overwrite, or else the hint for inserting the
  // new one in order.
  auto at = history.lower_bound(frame);
  if (at != history.end() && at->first == frame) return *at->second;  // replaced: its storage takes the new record
  if (spare_.empty()) return *history.emplace_hint(at, frame, std::make_unique<GameState>())->second;
  History::node_type node = std::move(spare_.back());
  spare_.pop_back();
  // The key may be changed only while the node is outside the map, so this must come before the
  // insert.
  node.key() = frame;
  return *history.insert(at, std::move(node))->second;
}

void RollbackTest::RecordState(int frame, float time) {
  GameState& state = RecordUnder(frame);
  state.Time = time;
  state.Frame = frame;
  // Entries are overwritten in place: a reference that is already the body's is kept as it is.
  size_t n = 0;
  for (const auto& ref : rigidbodies) {
    engine::Rigidbody* body = ref.Get();
    if (!body) continue;  // destroyed since the enable
    if (n == state.rigidbodyStates.size()) state.rigidbodyStates.emplace_back();
    RigidbodyState& s = state.rigidbodyStates[n++];
    s.Body = ref;
    body->ReadPose(s.Position, s.Rotation, s.Frame);
    s.Velocity = body->Velocity();
    s.AngularVelocity = body->AngularVelocity();
  }
  // Cuts entries left over from an earlier, longer use of the storage: with 5 old entries and 3
  // live bodies, the last 2 go. Without it RestoreState would apply stale poses.
  state.rigidbodyStates.resize(n);
  n = 0;
  for (const auto& ref : transforms) {
    engine::Transform* t = ref.Get();
    if (!t) continue;
    if (n == state.transformStates.size()) state.transformStates.emplace_back();
    TransformState& s = state.transformStates[n++];
    s.Transform = ref;
    s.Position = t->Position();
    s.Rotation = t->Rotation();
  }
  state.transformStates.resize(n);
}

void RollbackTest::RestoreState(const GameState& state) {
  // The counters go back together with the poses, because the replay loop in ClockUpdate runs from
  // currentFrame up to realFrame.
  physicsTime = state.Time;
  currentFrame = state.Frame;
  for (const RigidbodyState& s : state.rigidbodyStates) {
    engine::Rigidbody* body = s.Body.Get();
    if (!body) continue;
    body->RestorePose(s.Position, s.Rotation, s.Frame);
    body->SetVelocity(s.Velocity);
    body->SetAngularVelocity(s.AngularVelocity);
  }
  for (const TransformState& s : state.transformStates) {
    engine::Transform* t = s.Transform.Get();
    if (!t) continue;
    t->SetPosition(s.Position);
    t->SetRotation(s.Rotation);
  }
}

void RollbackTest::ClockUpdate() {
  const float step = engine::Time::FixedDeltaTime();
  accumulator += engine::Time::DeltaTime();
  // With a step of 0.02, a frame of 0.05 s runs two passes and leaves 0.01 for the next frame.
  while (accumulator >= step) {
    realTime += step;
    realFrame += 1;
    // A step is simulated here only while there is no record to roll back to; otherwise the replay
    // below covers it. With rollbackFrames 3 and one step per frame, frames 1 to 3 are stepped and
    // recorded here, and frame 4 finds record 1 and leaves the work to the replay.
    if (!history.count(realFrame - rollbackFrames)) {
      StepPhysics(step);
      if (!history.count(realFrame)) RecordState(realFrame, realTime);
    }
    accumulator -= step;
  }
  const int k = realFrame - rollbackFrames;
  auto it = history.find(k);
  if (it != history.end()) {
    RestoreState(*it->second);
    // Must follow the restore, since retiring can destroy the record or hand its storage to the
    // replay's first RecordState.
    Retire(it);
    // Continuing that example, record 1 is restored and steps 2, 3 and 4 are simulated,
    // overwriting records 2 and 3 and adding 4. A following frame without a new step no longer
    // finds record 1 and replays nothing.
    while (currentFrame < realFrame) {
      StepPhysics(step);
      RecordState(currentFrame, physicsTime);
    }
  }
  while (!history.empty() && history.begin()->first < k) Retire(history.begin());
  historyFrames = static_cast<int>(history.size());
}

}  // namespace Varnholt::Testing
