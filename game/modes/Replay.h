#pragma once
// One recorded run: the task it belongs to, its score and pass time, the poses of the
// recorded puppets at each kept physics step, and the player who made it.
//
// A limb is one body part of a puppet, in the order of the puppet's body-part list:
// its rigid body's position in world metres and its rotation as Euler degrees
// (engine::math::ToEuler). Member names and order are those of the replay file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Gameplay::Managers {

struct ReplayLimb {
  engine::Vec3 Position{0.0f};
  engine::Vec3 Rotation{0.0f};
  void Visit(engine::FieldVisitor& v) {
    v.Field("Position", Position);
    v.Field("Rotation", Rotation);
  }
  bool operator==(const ReplayLimb&) const = default;
};

struct ActorState {
  // The recorded puppet's index, and the index of the ghost that shows it.
  int32_t ActorId = 0;
  std::vector<ReplayLimb> Limbs;
  void Visit(engine::FieldVisitor& v) {
    v.Field("ActorId", ActorId);
    v.Field("Limbs", Limbs);
  }
  bool operator==(const ActorState&) const = default;
};

struct ReplayFrame {
  std::vector<ActorState> ActorStates;
  void Visit(engine::FieldVisitor& v) { v.Field("ActorStates", ActorStates); }
  bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
  std::string Task;
  float Score = 0.0f;
  // The task time when the recording ended, if the run passed; else 0.
  float Time = 0.0f;
  std::vector<ReplayFrame> Frames;
  std::string Owner;
  void Visit(engine::FieldVisitor& v) {
    v.Field("Task", Task);
    v.Field("Score", Score);
    v.Field("Time", Time);
    v.Field("Frames", Frames);
    v.Field("Owner", Owner);
  }
  bool operator==(const Replay&) const = default;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
