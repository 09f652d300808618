#pragma once
// Scene data for steering a puppet in a test scene: what a run needs beside the puppet.
//
// Adds, as held (not yet woken) objects of `scene`: the ground layer on the floor (and a
// floor large enough to walk on), the player's locomotion next to the puppet's Character
// with its facing frame, controls frame and four guides, the agent camera on a yaw-only rig
// that carries the scene's camera (yaw 270: it looks at the puppet's right side, so the
// walk button walks it to screen right), the task manager and the play flag. The puppet
// faces +z and its target-pose and body hierarchies are those the puppet builder makes.
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Gameplay {

class Character;
class GameAgentLocomotion;

inline constexpr int kTestGroundLayer = Layers::Ground;
inline constexpr int kTestFinishLayer = Layers::Finish;
inline constexpr int kTestDisqualificationLayer = Layers::Disqualification;

struct PlayerRig {
  engine::GameObject* orientation = nullptr;  // the facing frame with its guides
  engine::GameObject* cameraRig = nullptr;    // carries the camera
  engine::GameObject* taskManager = nullptr;
  // Root objects to switch on before the puppet, and after it, in order.
  std::vector<engine::GameObject*> BeforePuppet() const { return {orientation, cameraRig}; }
  std::vector<engine::GameObject*> AfterPuppet() const { return {taskManager}; }
};

// The player's rig tunes the puppet it steers; the bare puppet keeps its stiff drives,
// which hold its rest pose but snap a step into a leap and fight the uprighting. The values
// come from a search that ran the walk rhythm (also a little faster, slower and later, and
// at 60 frames a second), standing (also after a nudge of 1 or 2 N s) and chest pushes of
// 10 and 60 N s, and kept the set that passed all of them with the least standing drift.
//
// Drives of the joint of every part whose name starts with `part`.
struct LocomotionDrive {
  const char* part;
  float spring;
  float damper;
};
inline constexpr LocomotionDrive kLocomotionDrives[] = {
    {"Spine", 1300, 68},
    {"Chest", 1300, 68},
    {"Head", 70, 92},
    {"UpperArm", 460, 63},
    {"LowerArm", 76, 31},
    {"Hand", 390, 10},
    {"UpperLeg", 1000, 270},
    {"LowerLeg", 1600, 570},
    {"Foot", 2200, 50},
};
// Spin limit of every part, rad/s.
inline constexpr float kMaxAngularVelocity = 14.0f;
// The feet's own spin limit. The uprighting sets the spin of every part that is not a leg,
// the feet's too; a planted foot turned at a few rad/s each step rolls on its sole, and the
// standing puppet walked itself away (0.45 to 1.6 m in 20 s with the feet at 14 rad/s).
// Capped, the feet stay put (0.17 m, nearly all of it the first second's lean) and a step
// still lifts them.
inline constexpr float kFootMaxAngularVelocity = 1.8f;
// Solver iterations of every part (the bare puppet's are 40, with which this tuning drifts
// 0.20 to 0.24 m standing).
inline constexpr int kSolverIterations = 47;
// Friction of the soles and of the floor.
inline constexpr float kFriction = 0.72f;
// Position of the right leg's guide in the facing frame (the left one is its mirror in x):
// lower than the hips, so a lifted foot rises less high and a step does not become a leap.
inline constexpr float kLegGuideX = 0.28f, kLegGuideY = -0.01f, kLegGuideZ = -0.3f;
engine::Vec3 LegGuidePosition(bool right);
// The arm guides sit at the shoulders.
engine::Vec3 ArmGuidePosition(bool right);

// Applies the drives, spin limits and friction above to `character` and to `floor` (when
// given). A jointed part without an entry in the drive table is an error.
void ApplyLocomotionTuning(Character& character, engine::GameObject* floor);

// The frames the locomotion turns: the facing frame, the controls frame and the four guides
// under it, and the camera's input frame.
struct LocomotionFrames {
  engine::Transform* orientation = nullptr;
  engine::Transform* controls = nullptr;
  engine::Transform* camera = nullptr;
  engine::Transform* rightLeg = nullptr;
  engine::Transform* leftLeg = nullptr;
  engine::Transform* rightArm = nullptr;
  engine::Transform* leftArm = nullptr;
};

// Points `loco` and `character` at each other, `loco` at the puppet's torso parts and feet,
// at `frames`, and at the test scenes' ground, finish and disqualification layers.
void BindLocomotion(GameAgentLocomotion& loco, Character& character, const LocomotionFrames& frames);

PlayerRig AddPlayerRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor,
                       engine::GameObject& sun, engine::GameObject& camera);

}  // namespace Varnholt::Strideon::Gameplay
