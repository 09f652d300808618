#pragma once
// Authored content of the touch controls and the controls page: the templates
// "TouchControls" and "ControlsPage", their place in the scenes that run the player's
// puppet, and the scene "TouchLab".
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Authoring {

// Task codes at which the touch controls show their four hints; an empty code shows none.
inline const char* const kTouchHintTasks[4] = {"T01_FirstSteps", "T02_StayInLane", "T03_BumperRun", "T04_ThreeFlags"};

// Adds to a scene that runs the player's puppet (held objects of `scene`): an event
// system, the virtual mouse (at load, so stored bindings are in place before anything
// else), the touch controls hidden under a TouchControlsToggle and wired to the puppet's
// locomotion and to the camera on `cameraRig`, and the controls page behind F1 and a
// Controls button. Objects to switch on with the scene go to `active`, the others
// (active as loaded) to `others`.
void AddTouchControls(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& cameraRig,
                      std::vector<engine::GameObject*>& active, std::vector<engine::GameObject*>& others);

// (template name, file text) of "TouchControls" and "ControlsPage".
std::vector<std::pair<std::string, std::string>> AuthorTouchTemplates();

// The scene "TouchLab": the three joystick kinds and key emulators, each labelled with
// what it gives.
std::string AuthorTouchLab();

}  // namespace Varnholt::Strideon::Authoring
