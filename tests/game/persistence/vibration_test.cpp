/*
 * Checks how a vibration request turns into device calls or gamepad motor speeds. Where a test
 * installs a recording fake, requests end as text entries that are compared whole and in order;
 * where it installs none, the same request drives the motors of a gamepad added to the input
 * system. The vibration code, the settings and the input system are static state, so the fixture
 * resets them before a test body runs. Tests of a pulse's length step real time by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/persistence/AndroidVibration.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/persistence/GamepadPulse.h"
#include "game/persistence/SettingsManager.h"
#include "tests/support/EngineFixture.h"

namespace vibration_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::SettingsManager;
using Varnholt::Strideon::Systems::Clock;
using Varnholt::Utils::AndroidVibration;
using Varnholt::Utils::GamepadPulse;
using Varnholt::Utils::IVibratorDevice;
using Level = AndroidVibration::VibrationLogLevel;

struct Calls {
  std::vector<std::string> log;
};

struct FakeVibrator final : IVibratorDevice {
  // Vibrator and service default to present, so a test names them only to take one away.
  FakeVibrator(Calls& calls, int api, bool amplitude, bool vibrator = true, bool service = true)
      : calls(calls), api(api), amplitude(amplitude), vibrator(vibrator), service(service) {}
  int ApiLevel() const override { return api; }
  bool HasService() const override { return service; }
  bool HasVibrator() const override { return vibrator; }
  bool HasAmplitudeControl() const override { return amplitude; }
  // The table test also passes -1 as a requested amplitude and expects 255 to be sent, so -1
  // itself must not reach VibrateOneShot.
  int DefaultAmplitude() const override { return -1; }
  void Cancel() override { calls.log.push_back("cancel"); }
  void VibrateOneShot(int64_t ms, int a) override {
    calls.log.push_back("effect " + std::to_string(ms) + " " + std::to_string(a));
  }
  void VibrateLegacy(int64_t ms) override { calls.log.push_back("legacy " + std::to_string(ms)); }
  // The log belongs to the fixture because the fake is given away to AndroidVibration; the fake
  // must not be called once that fixture is gone.
  Calls& calls;
  int api;
  bool amplitude, vibrator, service;
};

class Vibration : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AndroidVibration::ResetForTests();
    SettingsManager::ResetForTests();
    engine::InputSystem::Get().Reset();
  }
  void TearDown() override {
    AndroidVibration::ResetForTests();
    engine::InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }
  void Device(int api, bool amplitude, bool vibrator = true, bool service = true) {
    AndroidVibration::SetDevice(std::make_unique<FakeVibrator>(calls, api, amplitude, vibrator, service));
  }
  // Runs one frame per millisecond. Adding 0.5 before the cast rounds to the nearest count, so a
  // product that lands just under 95 still gives 95 frames.
  void RealSeconds(double s) {
    const int frames = static_cast<int>(s * 1000 + 0.5);
    for (int i = 0; i < frames; ++i) {
      // Real time moves before the frame runs, so code in that frame already sees the new time.
      engine::Time::AdvanceManualRealtime(0.001);
      engine::Engine::Get().RunFrame(0.001f);
    }
  }
  Calls calls;
};

// Below API 26 the amplitude is dropped and the legacy call is used. From 26 on, amplitude control
// decides: with it 300 becomes 255, 0 becomes 1 and -1 becomes 255; without it the effect is sent
// at 255 whatever was asked.
TEST_F(Vibration, EffectsByApiLevelAmplitudeControlAndAmplitude) {
  struct Case {
    int api;
    bool control;
    int amplitude;
    const char* call;
  } cases[] = {
      {25, true, 64, "legacy 100"},      {25, false, 300, "legacy 100"},  {25, true, -1, "legacy 100"},
      {25, false, 0, "legacy 100"},      {25, true, 255, "legacy 100"},
      {26, true, 64, "effect 100 64"},   {26, true, 255, "effect 100 255"}, {26, true, -1, "effect 100 255"},
      {26, true, 300, "effect 100 255"}, {26, true, 0, "effect 100 1"},     // Android's default amplitude
      {26, false, 64, "effect 100 255"}, {26, false, 0, "effect 100 255"}, {26, false, -1, "effect 100 255"},
      {26, false, 255, "effect 100 255"}, {26, false, 300, "effect 100 255"},
      {30, true, 1, "effect 100 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.api) + (c.control ? " control " : " no control ") + std::to_string(c.amplitude));
    AndroidVibration::ResetForTests();
    // Cleared after the reset and before the request, so the comparison covers this row's calls
    // alone.
    calls.log.clear();
    Device(c.api, c.control);
    AndroidVibration::Vibrate(100, c.amplitude, false);
    EXPECT_EQ(calls.log, std::vector<std::string>{c.call});
  }
}

TEST_F(Vibration, NoVibratorOrNoServiceVibratesNothing) {
  for (bool service : {true, false}) {
    AndroidVibration::ResetForTests();
    AndroidVibration::logLevel = Level::Warning;
    // Each pass takes away one thing: with the service present the vibrator is missing, and
    // without the service the vibrator is reported as there. Either must be enough to stop the
    // request, including the cancel it asks for.
    Device(28, true, /*vibrator*/ service ? false : true, service);
    engine::LogCapture log;
    AndroidVibration::Vibrate(100, 64, true);
    EXPECT_TRUE(calls.log.empty());
    EXPECT_TRUE(log.Contains("Vibrate (100, 64, True): Device doesn't have Vibrator"));
    EXPECT_FALSE(AndroidVibration::HasVibrator());
    EXPECT_FALSE(AndroidVibration::HasAmplitudeControl());
  }
}

TEST_F(Vibration, CancelStopsTheRunningVibrationFirst) {
  Device(26, true);
  AndroidVibration::Vibrate(100, 64, true);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"cancel", "effect 100 64"}));
  calls.log.clear();
  AndroidVibration::CancelVibration();
  EXPECT_EQ(calls.log, std::vector<std::string>{"cancel"});
}

// Warning is the most talkative level here: it keeps the three infos (initialized, effect, cancel)
// and adds the amplitude warning.
TEST_F(Vibration, MessagesReachTheLogByLevel) {
  struct Case {
    Level level;
    int infos, warnings;
  } cases[] = {{Level::Disabled, 0, 0}, {Level::Info, 3, 0}, {Level::Warning, 3, 1}};
  for (const Case& c : cases) {
    AndroidVibration::ResetForTests();
    Device(26, false);
    AndroidVibration::logLevel = c.level;
    // Opened after the device is set, yet the initialized message is expected in it:
    // initialization is logged on first use, not by SetDevice.
    engine::LogCapture log;
    AndroidVibration::Vibrate(100, 64, false);  // initialized, warning, effect
    AndroidVibration::CancelVibration();
    EXPECT_EQ(log.Count(engine::LogLevel::Info), c.infos) << static_cast<int>(c.level);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << static_cast<int>(c.level);
    if (c.level == Level::Warning) {
      EXPECT_TRUE(log.Contains("Vibrate (100, 64, False): Device doesn't have Amplitude Control, but Amplitude was set"));
      // The effect message carries the amplitude really sent, 255, while the warning before it
      // quotes the 64 requested.
      EXPECT_TRUE(log.Contains("Vibrate (100, 255, False): Effect called"));
      EXPECT_TRUE(log.Contains("Vibration component initialized"));
      EXPECT_TRUE(log.Contains("Cancel (): Called"));
    }
  }
}

TEST_F(Vibration, TheDesktopRumblesTheCurrentGamepadForTheTimeAsked) {
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad", engine::GamepadKind::Xbox);
  AndroidVibration::logLevel = Level::Warning;
  engine::LogCapture log;
  AndroidVibration::Vibrate(100, 64, false);
  EXPECT_TRUE(log.Contains("Vibrate (100, 64, False): Not initialized"));
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 64.0f / 255.0f);
  EXPECT_FLOAT_EQ(pad.HighMotorSpeed(), 64.0f / 255.0f);
  Clock::RunUpdate = false;  // real time: a paused game does not hold the end back
  // 95 frames stop 5 ms short of the 100 ms pulse; the 10 that follow reach 105 ms, just past its
  // end.
  RealSeconds(0.095);
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 64.0f / 255.0f);
  RealSeconds(0.01);
  EXPECT_EQ(pad.LowMotorSpeed(), 0.0f);
  EXPECT_EQ(pad.HighMotorSpeed(), 0.0f);
  EXPECT_FALSE(GamepadPulse::Running());
}

// The switch is flipped with no reset in between, so DeviceFeedback has to read the current
// settings at each call and not keep a copy.
TEST_F(Vibration, TheTaskFlowsSwitchIsTheSettingsRecord) {
  Varnholt::Strideon::IO::DeviceFeedback::ResetForTests();
  SettingsManager::Current.Vibration = false;
  EXPECT_FALSE(Varnholt::Strideon::IO::DeviceFeedback::Vibration());
  SettingsManager::Current.Vibration = true;
  EXPECT_TRUE(Varnholt::Strideon::IO::DeviceFeedback::Vibration());
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad");
  Varnholt::Strideon::IO::DeviceFeedback::Vibrate(100, 64, false);
  EXPECT_FLOAT_EQ(pad.HighMotorSpeed(), 64.0f / 255.0f);
}

TEST_F(Vibration, NoRumbleWhileTheSettingIsOff) {
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad");
  SettingsManager::Current.Vibration = false;
  AndroidVibration::Vibrate(100, 255, false);
  EXPECT_EQ(pad.LowMotorSpeed(), 0.0f);
  // No pulse may even start; one running at zero speed would pass the motor check alone.
  EXPECT_FALSE(GamepadPulse::Running());
}

// Each motor takes the larger of its present speed and the pulse's 64/255, about 0.251: low stays
// at 0.5, high rises from 0.1.
TEST_F(Vibration, APulseKeepsAnotherCallersSpeeds) {
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad");
  pad.SetMotorSpeeds(0.5f, 0.1f);
  AndroidVibration::Vibrate(100, 64, false);
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 0.5f);  // never lowered
  EXPECT_FLOAT_EQ(pad.HighMotorSpeed(), 64.0f / 255.0f);
  RealSeconds(0.11);
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 0.5f);  // what it found, restored
  EXPECT_FLOAT_EQ(pad.HighMotorSpeed(), 0.1f);

  // Changed meanwhile by its owner: left as the owner set it.
  AndroidVibration::Vibrate(100, 255, false);
  // The pulse had set both motors to 1.0. Finding 0.7 at its end shows that someone else has
  // written since, so the saved 0.5 and 0.1 are not put back.
  pad.SetMotorSpeeds(0.7f, 0.7f);
  RealSeconds(0.11);
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 0.7f);
}

TEST_F(Vibration, ANewerPulseReplacesTheRunningOneAndCancelEndsIt) {
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad");
  AndroidVibration::Vibrate(100, 255, false);
  RealSeconds(0.05);
  AndroidVibration::Vibrate(100, 51, false);
  // 51/255 is 0.2. Had the first pulse's 1.0 still been on the motor, the larger-speed rule would
  // have kept 1.0.
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 0.2f);  // the first one's speeds were given back first
  // Now 130 ms after the first pulse began, past its end, but only 80 ms into the second.
  RealSeconds(0.08);
  EXPECT_FLOAT_EQ(pad.LowMotorSpeed(), 0.2f) << "the first pulse's end does not cut the second short";
  AndroidVibration::CancelVibration();
  EXPECT_EQ(pad.LowMotorSpeed(), 0.0f);
  EXPECT_FALSE(GamepadPulse::Running());
}

TEST_F(Vibration, AGamepadRemovedDuringAPulseIsLeftAlone) {
  Clock::Init();
  auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad");
  AndroidVibration::Vibrate(100, 255, false);
  // From here the test reads nothing through pad; it checks only that the pulse's end passes
  // without its device and leaves nothing running.
  engine::InputSystem::Get().RemoveDevice(pad);
  RealSeconds(0.11);
  EXPECT_FALSE(GamepadPulse::Running());
}

}  // namespace
}  // namespace vibration_test
