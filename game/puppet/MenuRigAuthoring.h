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
// phases of 0.2 s); the body is fitted to them here.
//
// Drives of the joint of every part whose name starts with `part`.
struct MenuDrive {
  const char* part;
  float spring;
  float damper;
};
inline constexpr MenuDrive kMenuDrives[] = {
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
// Spin cap of the hips, rad/s: the uprighting asks 1.5 x 150 x sin(tilt / 2) of them.
inline constexpr float kMenuHipsMaxAngularVelocity = 30.0f;
// Spin cap of the other parts, rad/s.
inline constexpr float kMenuMaxAngularVelocity = 14.0f;
// Spin cap of the feet, rad/s.
inline constexpr float kMenuFootMaxAngularVelocity = 14.0f;
// Solver iterations of every part.
inline constexpr int kMenuSolverIterations = 47;
// Friction of the soles and of the floor.
inline constexpr float kMenuFriction = 0.72f;

// Applies the drives, spin caps, solver iterations and friction above to `character` and to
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
// high, shifted by the main menu's offset). The puppet is turned to face +x.
MenuRig AddMenuRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor, engine::GameObject& sun,
                   engine::GameObject& camera);

}  // namespace Varnholt::Strideon::Gameplay
