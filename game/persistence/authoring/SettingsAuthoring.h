#pragma once
// The settings page as authored content: the template "SettingsPage" (a canvas with
// the ten rows, the blur layer and the clip buttons, driven by its SettingsManager), the
// scene "SettingsTest" (the page shown, a ghost puppet, dynamic resolution and the
// "AndroidUtils" bridge), and the page's place in the scene "Game" (loaded and applied
// at start, its panel hidden until a menu shows it).
#include <string>

namespace Varnholt::Strideon::Authoring {

std::string AuthorSettingsPageTemplate();
std::string AuthorSettingsTestScene(const std::string& descriptionPath);
// The scene text `gameScene` with the page added as a root that its start-up switches on.
std::string AddSettingsPageToGame(const std::string& gameScene);

}  // namespace Varnholt::Strideon::Authoring
