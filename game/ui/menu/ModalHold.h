#pragma once
// What a screen of the games service holds while it is open, as the phone's own screens
// do: the game clock stands (RunUpdate off) and every enabled input action of the
// controllers is switched off, so the keys and buttons that close the screen reach the
// game neither. Release gives back exactly what was taken: the clock's flag as it was
// and the actions that were on. Holding twice holds once. Main thread only.
#include <vector>

namespace engine {
class InputAction;
}

namespace Varnholt::Strideon::UI {

class ModalHold {
 public:
  ~ModalHold() { Release(); }
  void Hold();
  void Release();
  bool Held() const { return held_; }

 private:
  bool held_ = false;
  bool runUpdate_ = false;
  std::vector<engine::InputAction*> actions_;
};

}  // namespace Varnholt::Strideon::UI
