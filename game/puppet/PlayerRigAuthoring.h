#pragma once
// Scene data for steering a puppet in a test scene: what a run needs beside the puppet.
//
// Adds, as held (not yet woken) objects of `scene`: the ground layer on the floor (and a
// floor large enough to walk on), the player's locomotion, health, collision damage and
// dismemberment next to the puppet's Character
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
  // Components on the puppet that the scene's start-up calls OnStart on (damage and
  // dismemberment, which need the player's locomotion).
  std::vector<engine::Component*> onStart;
  // Root objects to switch on before the puppet, and after it, in order.
  std::vector<engine::GameObject*> BeforePuppet() const { return {orientation, cameraRig}; }
  std::vector<engine::GameObject*> AfterPuppet() const { return {taskManager}; }
};

// The player's rig tunes the puppet it steers; the bare puppet keeps its stiff drives,
// which hold its rest pose but snap a step into a leap and fight the uprighting. The values
// are the game's scene data; tools/tune_walk searches them against player-like scripts (the
// walk button at many rhythms and with timing noise, stepping by the feet, standing,
// pushes), and tools/walk/frontier.md holds what the candidates measured.
//
// Drives of the joint of every part whose name starts with `part`.
struct LocomotionDrive {
  const char* part;
  float spring;
  float damper;
};
inline constexpr int kLocomotionDriveCount = 9;

struct LocomotionTuning {
  LocomotionDrive drives[kLocomotionDriveCount] = {
      {"Spine", 3083.18188f, 52.4169769f},
      {"Chest", 2720.38135f, 51.5201607f},
      {"Head", 82.004364f, 115.850082f},
      {"UpperArm", 286.311737f, 51.9989624f},
      {"LowerArm", 52.7045898f, 26.1873531f},
      {"Hand", 223.129639f, 3.16009903f},
      {"UpperLeg", 675.457703f, 117.535866f},
      {"LowerLeg", 1596.3103f, 250.327255f},
      {"Foot", 3200.76636f, 26.4144344f},
  };
  // Spin limit of every part, rad/s.
  float maxAngularVelocity = 14.3312292f;
  // The feet's own spin limit. The uprighting sets the spin of every part that is not a
  // leg, the feet's too; a planted foot turned at a few rad/s each step rolls on its sole,
  // and the standing puppet walked itself away (0.45 to 1.6 m in 20 s with the feet at
  // 14 rad/s). Capped, the feet stay put and a step still lifts them.
  float footMaxAngularVelocity = 1.95175374f;
  // Angular drag of every part but the feet, and of the feet, 1/s: the spin a part enters
  // a step with is divided by (1 + drag x step). The feet's drag scales down the spin the
  // uprighting gives a planted foot, where the spin limit cuts it off; the joints still
  // turn the foot within the step. With the feet's drag at 0.05 the standing puppet crept
  // 3.9 m in 300 s; at 200 to 250, 0.3 to 1.2 m.
  float angularDrag = 0.0502266288f;
  float footAngularDrag = 374.567841f;
  // Solver iterations of every part (the bare puppet's are 40).
  int solverIterations = 47;
  // Friction of the soles and of the floor. The walking tunings settle near 0.2 to 0.3; at
  // 0.7 they walked as well but fell while standing within 300 s.
  float friction = 0.229340419f;
  // Friction anchors on the feet: a planted sole's contacts stay where they touched while
  // friction holds them. The hips stand about 2 degrees off upright, so the uprighting gives
  // every non-leg part a few rad/s each step and the solver takes it back out through the
  // soles; with contacts renewed each step (one friction row along their current slide)
  // what the solve left crept both feet sideways at 3.6 mm/s, 1.17 m in 300 s of standing.
  // Anchored: 0.27 m, every walking goal kept. Two friction rows per contact instead (for
  // every contact in the world) gave 0.75 m, two fixed rows 0.53 m, and both cost two
  // standing goals.
  bool anchoredFeet = true;
  // Position of the right leg's guide in the facing frame (the left one is its mirror in
  // x). Far below the hips (0.8 m): the standing leg carries the hips over a foot that
  // lands ahead, so stepping by the feet (a foot lifted and pushed forward, then the other)
  // walks; with the guides 0.65 m down it rocked in place and fell every few seconds.
  // Behind the hips: the pushed-back foot of a walk step has room to push off. Only a
  // little outside the hip joints (0.2 m): with the guides 0.39 m out the straight legs
  // pressed the feet apart until the standing puppet did the splits after 40 s.
  float legGuideX = 0.233014613f, legGuideY = 0.12218456f, legGuideZ = -0.80444175f;
  // Scale of the leg guides' frames: a foot's goal lies 1.3 x scale along its guide at rest
  // and 0.55 x scale at a full lift, so the scale sets how high a lift reaches apart from
  // where the guides sit. At unit scale, with the guides this far down, a full lift left
  // the foot 6 mm off the ground and a walk after a 135 degree camera turn kept to the
  // puppet's own facing; at three quarters the lift clears 0.11 m and the walk turns.
  float legGuideScale = 0.741480649f;
};

// The player's rig as the scenes carry it.
inline constexpr LocomotionTuning kPlayerTuning{};

engine::Vec3 LegGuidePosition(bool right, const LocomotionTuning& tuning = kPlayerTuning);
// The arm guides sit at the shoulders.
engine::Vec3 ArmGuidePosition(bool right);

// Applies the drives, spin limits and friction of `tuning` to `character` and to `floor`
// (when given). A jointed part without an entry in the drive table is an error.
void ApplyLocomotionTuning(Character& character, engine::GameObject* floor,
                           const LocomotionTuning& tuning = kPlayerTuning);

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
                       engine::GameObject& camera);

}  // namespace Varnholt::Strideon::Gameplay
