#pragma once
// Interactive rebinding of one binding: listens to the device event stream for a
// control that fits the binding (expected control type, magnitude above the
// threshold, not excluded, not noisy or synthetic), optionally waits a while for a
// stronger one, then writes it as the binding's override path. A control on the
// cancel path cancels instead. The action must be disabled while it runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

class InputAction;
class InputEvent;
class InputDevice;

class InputRebindingOperation : public std::enable_shared_from_this<InputRebindingOperation> {
 public:
  using Handler = std::function<void(InputRebindingOperation&)>;
  InputRebindingOperation(InputAction& action, int bindingIndex);
  ~InputRebindingOperation();

  InputRebindingOperation& WithCancelingThrough(std::string path);
  InputRebindingOperation& WithControlsExcluding(std::string path);
  InputRebindingOperation& WithExpectedControlType(std::string type);
  InputRebindingOperation& WithMagnitudeHavingToBeGreaterThan(float magnitude);
  InputRebindingOperation& OnMatchWaitForAnother(double seconds);
  InputRebindingOperation& OnComplete(Handler handler);
  InputRebindingOperation& OnCancel(Handler handler);

  // Throws std::logic_error if the action is enabled.
  void Start();
  void Cancel();
  // Stops listening (a running operation is canceled without callbacks).
  void Dispose();

  bool Started() const { return started_; }
  bool Completed() const { return completed_; }
  bool Canceled() const { return canceled_; }
  InputAction& Action() const { return *action_; }
  int BindingIndex() const { return bindingIndex_; }
  // The binding's expected control type: the part's for composite parts
  // ("Button" for 2D vector parts), else the action's.
  const std::string& ExpectedControlType() const { return expectedType_; }
  const std::vector<const InputControl*>& Candidates() const { return candidates_; }
  const InputControl* SelectedControl() const { return selected_; }
  // The path written on completion ("<Keyboard>/k").
  const std::string& OverridePath() const { return overridePath_; }

  // Called by the input system.
  void OnEvent(const InputEvent& event);
  void Tick(double now);
  void ForgetDevice(const InputDevice& device);

 private:
  bool Fits(const InputControl& control) const;
  void Complete();
  void Stop();

  InputAction* action_;
  int bindingIndex_;
  std::string expectedType_;
  std::vector<std::string> cancelPaths_;
  std::vector<std::string> excludedPaths_;
  float magnitude_ = 0.2f;
  double wait_ = 0.0;
  Handler onComplete_;
  Handler onCancel_;
  bool started_ = false;
  bool completed_ = false;
  bool canceled_ = false;
  bool registered_ = false;
  std::vector<const InputControl*> candidates_;
  std::vector<float> scores_;
  const InputControl* selected_ = nullptr;
  double matchTime_ = 0.0;
  std::string overridePath_;
};

}  // namespace engine
