/*
 * Holds the process's one physics world and auto simulation flag. Setting a null world installs a
 * NullPhysicsWorld, so World() and Simulate() need no null check. A reference from World() dies
 * when the world is replaced.
 */
#include "engine/core/PhysicsHost.h"

namespace engine {
namespace {
struct HostState {
  std::unique_ptr<IPhysicsWorld> world = std::make_unique<NullPhysicsWorld>();
  bool autoSimulation = true;
};
HostState& S() {
  static HostState s;
  return s;
}
}  // namespace

IPhysicsWorld& PhysicsHost::World() { return *S().world; }
void PhysicsHost::SetWorld(std::unique_ptr<IPhysicsWorld> w) {
  S().world = w ? std::move(w) : std::make_unique<NullPhysicsWorld>();
}
bool PhysicsHost::AutoSimulation() { return S().autoSimulation; }
void PhysicsHost::SetAutoSimulation(bool on) { S().autoSimulation = on; }
void PhysicsHost::Simulate(float dt) { S().world->Step(dt); }

}  // namespace engine
