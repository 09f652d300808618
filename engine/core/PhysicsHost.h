#pragma once
// The physics world the engine steps. The default world does nothing; the physics
// layer installs a real one.
#include <memory>

#include "engine/math/Math.h"

namespace engine {

class IPhysicsWorld {
 public:
  virtual ~IPhysicsWorld() = default;
  // Exactly one step of `dt` seconds.
  virtual void Step(float dt) = 0;
  virtual Vec3 Gravity() const = 0;
  virtual void SetGravity(Vec3 g) = 0;
};

class NullPhysicsWorld : public IPhysicsWorld {
 public:
  void Step(float) override { ++steps; }
  Vec3 Gravity() const override { return gravity; }
  void SetGravity(Vec3 g) override { gravity = g; }
  int steps = 0;
  Vec3 gravity{0.0f, -9.81f, 0.0f};
};

class PhysicsHost {
 public:
  static IPhysicsWorld& World();
  // Replaces the world (none: back to the do-nothing world).
  static void SetWorld(std::unique_ptr<IPhysicsWorld> world);
  // Whether the engine steps the world itself at each fixed tick. The game's clock
  // switches this off and steps the world with Simulate.
  static bool AutoSimulation();
  static void SetAutoSimulation(bool on);
  static void Simulate(float dt);
};

}  // namespace engine
