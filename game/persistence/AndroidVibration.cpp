/*
 * Routes one vibration request to the best output there is: the installed device's one-shot
 * effect, its plain timed vibration, or the gamepad rumble when no device is installed. Vibrate
 * first runs Initialize, which caches the API level, service flag and default amplitude in static
 * state; the capability checks rely on that cache, so they answer false until it has run.
 * Installing another device clears the flag, and the next Vibrate reads the new one.
 */
#include "game/persistence/AndroidVibration.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "game/persistence/GamepadPulse.h"
#include "game/persistence/SettingsManager.h"

namespace Varnholt::Utils {
namespace {

std::unique_ptr<IVibratorDevice>& Device() {
  static std::unique_ptr<IVibratorDevice> device;
  return device;
}

std::string CallText(int64_t milliseconds, int amplitude, bool cancel) {
  return "Vibrate (" + std::to_string(milliseconds) + ", " + std::to_string(amplitude) + ", " +
         (cancel ? "True" : "False") + ")";
}

}  // namespace

void AndroidVibration::SetDevice(std::unique_ptr<IVibratorDevice> device) {
  Device() = std::move(device);
  initialized_ = false;
}

void AndroidVibration::ResetForTests() {
  Device().reset();
  logLevel = VibrationLogLevel::Disabled;
  defaultAmplitude_ = 255;
  apiLevel_ = 1;
  initialized_ = false;
  hasService_ = false;
  GamepadPulse::Cancel();
}

// A message given as Disabled counts as Info. With logLevel at Info just Info messages pass, at
// Warning both kinds pass, and at Disabled nothing does.
void AndroidVibration::Log(const std::string& message, VibrationLogLevel level) {
  if (message.empty()) return;
  if (level == VibrationLogLevel::Disabled) level = VibrationLogLevel::Info;
  if (level == VibrationLogLevel::Info &&
      (logLevel == VibrationLogLevel::Info || logLevel == VibrationLogLevel::Warning))
    engine::Log::Info(message);
  else if (level == VibrationLogLevel::Warning && logLevel == VibrationLogLevel::Warning)
    engine::Log::Warning(message);
}

void AndroidVibration::Initialize() {
  // Without a device this leaves initialized_ false, which is what sends Vibrate down its gamepad
  // path; the next call tries again.
  if (initialized_ || !Device()) return;
  IVibratorDevice& d = *Device();
  apiLevel_ = d.ApiLevel();
  hasService_ = d.HasService();
  // The clamp keeps the stored value a valid strength: a reported -1 becomes 1.
  if (hasService_ && apiLevel_ > 25) defaultAmplitude_ = std::clamp(d.DefaultAmplitude(), 1, 255);
  Log("Vibration component initialized", VibrationLogLevel::Info);
  initialized_ = true;
}

// The order of the tests matters: initialized_ is set only while a device is installed, so the
// pointer is not touched before that is known.
bool AndroidVibration::HasVibrator() { return initialized_ && hasService_ && Device()->HasVibrator(); }

bool AndroidVibration::HasAmplitudeControl() {
  return HasVibrator() && apiLevel_ >= 26 && Device()->HasAmplitudeControl();
}

void AndroidVibration::CancelVibration() {
  // The rumble ends before the vibrator check, because without a device that check returns early.
  GamepadPulse::Cancel();
  if (!HasVibrator()) return;
  Device()->Cancel();
  Log("Cancel (): Called", VibrationLogLevel::Info);
}

void AndroidVibration::PulseGamepad(int64_t milliseconds, int amplitude) {
  if (!Strideon::Gameplay::Managers::SettingsManager::Current.Vibration) return;
  engine::Gamepad* pad = engine::InputSystem::Get().CurrentGamepad();
  if (!pad) return;
  // Amplitude 51 for 500 ms becomes strength 0.2 for 0.5 s. Out-of-range values are settled first,
  // then 0 takes the default.
  if (amplitude < 0 || amplitude > 255) amplitude = 255;
  if (amplitude == 0) amplitude = defaultAmplitude_;
  GamepadPulse::Start(*pad, static_cast<float>(amplitude) / 255.0f, static_cast<double>(milliseconds) / 1000.0);
}

void AndroidVibration::Vibrate(int64_t milliseconds, int amplitude, bool cancel) {
  Initialize();
  if (!initialized_) {
    Log(CallText(milliseconds, amplitude, cancel) + ": Not initialized", VibrationLogLevel::Warning);
    PulseGamepad(milliseconds, amplitude);
    return;
  }
  if (!HasVibrator()) {
    Log(CallText(milliseconds, amplitude, cancel) + ": Device doesn't have Vibrator", VibrationLogLevel::Warning);
    return;
  }
  if (cancel) CancelVibration();
  if (apiLevel_ >= 26) {
    if (amplitude < 0 || amplitude > 255) amplitude = 255;
    if (amplitude != 255) {
      // Only a warning; the request goes on, and the strength is raised to 255 below.
      if (!HasAmplitudeControl())
        Log(CallText(milliseconds, amplitude, cancel) + ": Device doesn't have Amplitude Control, but Amplitude was set",
            VibrationLogLevel::Warning);
      if (amplitude == 0) amplitude = defaultAmplitude_;
    }
    if (!HasAmplitudeControl()) amplitude = 255;
    Device()->VibrateOneShot(milliseconds, amplitude);
    Log(CallText(milliseconds, amplitude, cancel) + ": Effect called", VibrationLogLevel::Info);
  } else {
    Device()->VibrateLegacy(milliseconds);
    Log(CallText(milliseconds, amplitude, cancel) + ": Legacy called", VibrationLogLevel::Info);
  }
}

}  // namespace Varnholt::Utils
