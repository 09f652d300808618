#pragma once
// A run on one save slot (--slot KEY), as the slot list would start it: the slots'
// metadata is loaded, the start-up cloud fetch settles, the slot is loaded and the task
// manager's play time set from its "playTime". At the end the slot is saved (with a
// preview when there is a window) and the run waits for the save's callback.
#include <functional>
#include <string>

namespace strideon::app {

class SlotRun {
 public:
  explicit SlotRun(std::string key) : key_(std::move(key)) {}

  // Before the first frame. False when the loads did not come back in time.
  bool Begin();
  // Loads the slots' metadata and lets the start-up cloud fetch settle, as the menu's
  // start-up does before any slot is loaded. False when they did not come back in time.
  static bool LoadSlotList();
  // After each frame: hands the slot's play time to the task manager once it exists.
  void AfterFrame();
  // Saves and runs `frame` until the save's callback has come (or a bound passes).
  bool End(bool capturePreview, const std::function<void()>& frame);

  const std::string& Key() const { return key_; }
  bool Loaded() const { return loaded_; }
  float PlayTime() const { return playTime_; }
  const std::string& Status() const { return status_; }

 private:
  std::string key_;
  bool loaded_ = false;
  bool applied_ = false;
  float slotPlayTime_ = 0;
  float playTime_ = 0;
  std::string status_ = "not saved";
};

}  // namespace strideon::app
