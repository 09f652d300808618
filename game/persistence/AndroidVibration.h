#pragma once
// Vibration of the device for a time and a strength. On a device with a vibrator
// service (Android), newer systems (API level 26 and up) get a one-shot effect at the
// asked amplitude where the vibrator controls amplitude, older ones a plain timed
// vibration. Every message starts "Vibrate ({ms}, {amplitude}, {True|False})".
//
// The desktop has no such device: Vibrate logs "Not initialized" (a warning) and then,
// while the settings' Vibration is on, rumbles the current gamepad at amplitude/255 for
// the time asked (amplitudes outside 0..255 and 0 count as 255). CancelVibration ends
// that rumble too. Messages reach the log by `logLevel`, which stays Disabled in the
// game. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

namespace Varnholt::Utils {

// The vibrator service as the bridge shows it (a fake in tests).
class IVibratorDevice {
 public:
  virtual ~IVibratorDevice() = default;
  virtual int ApiLevel() const = 0;
  // Whether the current activity and its "vibrator" service exist.
  virtual bool HasService() const = 0;
  virtual bool HasVibrator() const = 0;
  virtual bool HasAmplitudeControl() const = 0;
  // VibrationEffect.DEFAULT_AMPLITUDE (-1 on Android).
  virtual int DefaultAmplitude() const = 0;
  virtual void Cancel() = 0;
  virtual void VibrateOneShot(int64_t milliseconds, int amplitude) = 0;
  virtual void VibrateLegacy(int64_t milliseconds) = 0;
};

class AndroidVibration {
 public:
  enum class VibrationLogLevel { Disabled = 0, Info = 1, Warning = 2 };
  static inline VibrationLogLevel logLevel = VibrationLogLevel::Disabled;

  static void Vibrate(int64_t milliseconds, int amplitude, bool cancel);
  static bool HasVibrator();
  static bool HasAmplitudeControl();
  static void CancelVibration();
  static void Initialize();

  static bool Initialized() { return initialized_; }
  static int DefaultAmplitudeValue() { return defaultAmplitude_; }

  // Test support: a device (none: the desktop), and the start values again.
  static void SetDevice(std::unique_ptr<IVibratorDevice> device);
  static void ResetForTests();

 private:
  static void Log(const std::string& message, VibrationLogLevel level);
  static void PulseGamepad(int64_t milliseconds, int amplitude);

  static inline int defaultAmplitude_ = 255;
  static inline int apiLevel_ = 1;
  static inline bool initialized_ = false;
  static inline bool hasService_ = false;
};

}  // namespace Varnholt::Utils
