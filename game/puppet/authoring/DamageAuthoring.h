#pragma once
// The blood templates and the scene "DamageTest" as authored text.
#include <string>

namespace Varnholt::Strideon::Authoring {

// The joint break force of the DamageTest puppet, newtons. Measured on the authored
// puppet (strongest joint force of any step): walking on a flat floor at the walk
// button's rhythms 350 N (0.5 s), 600 N (quick taps, 0.25 s), 828 N (long presses, 1 s);
// the 60 kg box landing on the shoulders 1636 N (chest) and 1503 N (spine); the 4 m drop
// 1891 N (spine), 1768 N (right foot) and more than 1200 N at five other joints. 1300 N
// keeps 1.57 times the walking peak and lets the box and the drop tear limbs off.
inline constexpr float kDamageTestBreakForce = 1300.0f;

// "Blood": the stump's spout, self-colliding fluid on the fluid layer. "BloodOneShot": a
// single splash of the same fluid.
std::string AuthorBloodTemplate(bool oneShot);

// "DamageTest": the player's rig on a ledge 4 m above a floor, a heavy box above the
// puppet that falls once the first input lets physics run, a finite joint break force,
// the audio manager with "Dismember" and "Select", the blood service, and the main camera
// with the fluid effect and a fluid camera that alone sees the fluid layer.
std::string AuthorDamageTestScene(const std::string& descriptionPath, float breakForce = kDamageTestBreakForce);

}  // namespace Varnholt::Strideon::Authoring
