#pragma once
// The physics layers the game's scenes use, by name. Authoring, the puppet's locomotion
// and the tests name layers only through these.
namespace Varnholt::Strideon::Layers {

// What a new object is on: it collides with everything and is no ground.
inline constexpr int Default = 0;
// Floors and anything the feet stand on; a torso part touching it ends the attempt.
inline constexpr int Ground = 8;
// Touching it with any body part passes the task.
inline constexpr int Finish = 9;
// Touching it with any body part terminates the attempt.
inline constexpr int Disqualification = 10;
// The puppet's own body parts.
inline constexpr int PuppetBody = 11;
// Trigger volumes: they report contacts and never push back.
inline constexpr int Trigger = 12;
// Fluid particles (blood): only the fluid camera sees them; the main camera shows them
// through its fluid effect.
inline constexpr int Fluid = 13;
// Ghost puppets replaying a run: their bodies collide with nothing.
inline constexpr int Ghost = 14;

// The bit of `layer` in a layer mask.
constexpr int Mask(int layer) { return 1 << layer; }

}  // namespace Varnholt::Strideon::Layers
