#pragma once

namespace engine {

// How a force or torque given to a rigid body is applied.
enum class ForceMode {
  Force,           // mass-dependent, spread over the coming step (N)
  Acceleration,    // mass-independent, spread over the coming step (m/s^2)
  Impulse,         // mass-dependent, at once (N s)
  VelocityChange,  // mass-independent, at once (m/s)
};

}  // namespace engine
