/*
 * Gives the two replaceable feedback hooks their defaults, one reading the player's vibration
 * setting and one forwarding to AndroidVibration, and puts both back after a test has swapped
 * them.
 */
#include "game/persistence/DeviceFeedback.h"

#include "game/persistence/AndroidVibration.h"
#include "game/persistence/SettingsManager.h"

namespace Varnholt::Strideon::IO {
namespace {
bool SettingsVibration() { return Gameplay::Managers::SettingsManager::Current.Vibration; }
void DeviceVibrate(long milliseconds, int amplitude, bool cancel) {
  Utils::AndroidVibration::Vibrate(milliseconds, amplitude, cancel);
}
}  // namespace

std::function<bool()> DeviceFeedback::Vibration = SettingsVibration;
std::function<void(long, int, bool)> DeviceFeedback::Vibrate = DeviceVibrate;

void DeviceFeedback::ResetForTests() {
  Vibration = SettingsVibration;
  Vibrate = DeviceVibrate;
}

}  // namespace Varnholt::Strideon::IO
