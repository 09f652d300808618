#pragma once
// The player's settings record. For now it holds what the on-screen controls read.
namespace Varnholt::Strideon::IO {

struct Settings {
  // Size factor of the on-screen touch controls.
  float TouchControlsScale = 1.0f;
};

}  // namespace Varnholt::Strideon::IO
