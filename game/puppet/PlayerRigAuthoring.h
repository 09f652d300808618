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

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Gameplay {

class Character;

inline constexpr int kTestGroundLayer = 8;
inline constexpr int kTestFinishLayer = 9;
inline constexpr int kTestDisqualificationLayer = 10;

struct PlayerRig {
  engine::GameObject* orientation = nullptr;  // the facing frame with its guides
  engine::GameObject* cameraRig = nullptr;    // carries the camera
  engine::GameObject* taskManager = nullptr;
  // Root objects to switch on before the puppet, and after it, in order.
  std::vector<engine::GameObject*> BeforePuppet() const { return {orientation, cameraRig}; }
  std::vector<engine::GameObject*> AfterPuppet() const { return {taskManager}; }
};

// The player's rig tunes the puppet it steers: a spin limit of 30 rad/s on every part
// (the uprighting sets spins of up to 150 x sin(tilt / 2) rad/s, which the default
// 7 rad/s cuts), much softer and more damped drives (the puppet's own drives hold a rest
// pose stiffly, which snaps a step into a leap and fights the uprighting), and friction
// 1.5 on the soles and on `floor` (when given). The bare puppet keeps its stiff drives.
// Found by measuring standing, walking and pushes over a grid of these values.
inline constexpr float kMaxAngularVelocity = 30.0f;
inline constexpr float kSpringScale = 0.1f, kLegSpringScale = 0.15f;
inline constexpr float kDamperScale = 8.0f, kLegDamperScale = 4.0f;
inline constexpr float kFriction = 1.5f;
void ApplyLocomotionTuning(Character& character, engine::GameObject* floor);

PlayerRig AddPlayerRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor,
                       engine::GameObject& sun, engine::GameObject& camera);

}  // namespace Varnholt::Strideon::Gameplay
