#pragma once
// Scene data of the menu's self-walking puppet: its tuning and the rig that a scene needs
// beside the puppet (the walker with its facing frame and look target, the cube template,
// the menu camera). The player's rig and the bare puppet keep theirs.
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Gameplay {

class Character;
class MenuAgentLocomotion;

inline constexpr int kMenuGroundLayer = 8;
inline constexpr int kCubeLayer = 11;

// The walker keeps its constants (head pull 200 m/s², uprighting 150 x 1.5 on the hips,
// phases of 0.2 s); the body is fitted to them here. Each value was chosen by running the Menu
// scene headless for 60 s walking (WalkVector (0, -0.5)) and 60 s standing (0, 0), changing one
// value at a time around the chosen set; the figures are from those runs (walked distance,
// standing drift, steps with both feet off the ground, grounded-flag changes a second).
//
// Drives of the joint of every part whose name starts with `part`.
struct MenuDrive {
  const char* part;
  float spring;
  float damper;
};
inline constexpr MenuDrive kMenuDrives[] = {
    // Trunk and arms: the player's springs, dampers doubled (with the player's dampers the
    // feet left the ground in 16% of steps instead of 10%, 23 flag changes a second, not 17).
    {"Spine", 1300, 136},
    {"Chest", 1300, 136},
    // Neck: the bare puppet's spring with the player's damper, so the head turns to its look
    // target within a second (with 35 and 184 it still lagged by 17 to 24 degrees after one);
    // it walked 15 m and stood within 0.28 m.
    {"Head", 600, 92},
    {"UpperArm", 460, 126},
    {"LowerArm", 76, 62},
    {"Hand", 390, 20},
    // Legs: 1.6 x the player's springs; at 1 x the legs folded under the uprighting and the
    // walker fell 13 times in 60 s. Dampers 2 x: at 1 x it stood 0.45 m from where it started.
    {"UpperLeg", 1600, 540},
    {"LowerLeg", 2560, 1140},
    {"Foot", 2200, 100},
};
// Mass of the head, kg. The pull is an acceleration, 200 m/s² of the head's mass, against the
// weight of sixteen parts: at 1 kg (200 N against 160 N) the puppet hung from its head, its feet
// off the ground in 41% of walking and 45% of standing steps, and it drifted 3.1 m standing;
// at 0.5 kg (100 N against 155 N) 7% and 0.1%, 0.30 m. At 0.3 kg it fell 8 times in 60 s.
inline constexpr float kMenuHeadMass = 0.5f;
// Spin cap of the hips, rad/s. The uprighting asks 1.5 x 150 x sin(tilt / 2) of them, 20 rad/s
// at 10 degrees of tilt (22 degrees in one 0.02 s step), and up to 34 rad/s while walking: at
// the bare 7 it walked 12.7 m, at 20 5.7 m, at 30 19 m, at 60 14.8 m, none falling.
inline constexpr float kMenuHipsMaxAngularVelocity = 30.0f;
// Spin cap of the other parts, rad/s: the walker never spins them; 14 and 25 gave the same run.
inline constexpr float kMenuMaxAngularVelocity = 14.0f;
// Spin cap of the feet, rad/s: at 1.8 (the player's) they hardly turned into a step, 4.5 m;
// at 14, 10.8 m.
inline constexpr float kMenuFootMaxAngularVelocity = 7.0f;
// Solver iterations of every part: at 47 (the player's) the stiffer legs bounced, feet off the
// ground in 35% of steps and 3.2 m walked; at 10, 11.2 m.
inline constexpr int kMenuSolverIterations = 20;
// Friction of the soles and of the floor: 0.72 walked 7.7 m, 1.5 10 m.
inline constexpr float kMenuFriction = 1.0f;

// Applies the drives, head mass, spin caps, solver iterations and friction above to `character` and to
// `floor` (when given). A jointed part without an entry in the drive table is an error.
void ApplyMenuTuning(Character& character, engine::GameObject* floor);

// Points `walker` and `character` at each other's parts: the torso, the feet, the head's
// target-pose bone; the ground layer.
void BindMenuWalker(MenuAgentLocomotion& walker, Character& character);

struct MenuRig {
  engine::GameObject* orientation = nullptr;
  engine::GameObject* lookTarget = nullptr;
  engine::GameObject* cube = nullptr;  // the thrown cubes' template, switched off
  MenuAgentLocomotion* walker = nullptr;
};

// Adds, as held (not yet woken) objects of `scene`: the walker beside the puppet's Character,
// its facing frame, a look target in front of the puppet, the cube template, and the menu
// camera's component on `camera` (a side view that keeps the puppet a third of the screen
// high, shifted by the main menu's offset). The puppet is turned to face -x.
MenuRig AddMenuRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor, engine::GameObject& sun,
                   engine::GameObject& camera);

}  // namespace Varnholt::Strideon::Gameplay
