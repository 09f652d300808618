#pragma once
// The report's "settings": with a settings page in the scene, the values in effect at
// exit as the systems hold them (not as the record says):
//   "settings": {"volume", "shadows", "vibration", "targetFrameRate", "resolution": [w, h],
//                "fullScreen", "dynamicResolution", "touchControlsScale", "ghostFresnelBias"}
// ("ghostFresnelBias" null without ghost renderers). Empty text without a page.
#include <string>

namespace strideon::app {

std::string SettingsReportFields();

}  // namespace strideon::app
