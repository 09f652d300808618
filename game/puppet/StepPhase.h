#pragma once
// The four phases of the stepping gait: lift the left foot, place it, lift the right
// foot, place it.
namespace Varnholt::Strideon::Gameplay {

enum class StepPhase { LeftUp = 0, LeftStep = 1, RightUp = 2, RightStep = 3 };

}  // namespace Varnholt::Strideon::Gameplay
