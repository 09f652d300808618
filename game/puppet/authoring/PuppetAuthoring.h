#pragma once
// The authoring step as one call: description file in, template text out.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"

namespace engine {
class Scene;
}

namespace Varnholt::Strideon::Authoring {

struct AuthoredTemplate {
  std::string name;  // the template's name (the puppet's)
  std::string json;  // the template file's text
  int objects = 0;
};

// The mesh file of every part: (path under the assets folder, text). The puppet's
// template refers to them, so they are written first.
std::vector<std::pair<std::string, std::string>> AuthorPartMeshes(const std::string& descriptionPath);

// Builds the puppet of the description in a scratch scene, runs its set-up, writes it
// as template text and removes the scratch objects again.
AuthoredTemplate AuthorTemplate(const std::string& descriptionPath);

// JSON text as the authoring commands write it: one key per line, short lists of plain
// values on one line, numbers as short as they read back.
std::string ReadableJson(const nlohmann::json& j);

// A scene's text: `active` switched on in this order by the scene's start-up (a SceneData
// with the main-thread dispatcher is added), `others` as they are. The objects and the
// scratch scene are removed afterwards.
std::string SceneText(engine::Scene* scratch, const std::vector<engine::GameObject*>& active,
                      const std::vector<engine::GameObject*>& others);

// The scene "PuppetTest": the described puppet standing on a floor, a camera in front
// of it, and the scene's start-up (which starts the game clock) - as scene file text.
std::string AuthorTestScene(const std::string& descriptionPath);

// The test scene with more: `extra` adds held objects of the scratch scene to `active`
// (switched on by the start-up, after the rest) or to `others` (stored as they are).
using PuppetRunExtra = std::function<void(engine::Scene* scratch, std::vector<engine::GameObject*>& active,
                                          std::vector<engine::GameObject*>& others)>;
std::string AuthorTestSceneWith(const std::string& descriptionPath, const PuppetRunExtra& extra);

// The scene "Game" until the game screen exists: the test scene's content (a playable
// run of the puppet) under its empty root object "Game", with an inactive "Loading"
// object as its loading indicator.
std::string AuthorGameScene(const std::string& descriptionPath);

}  // namespace Varnholt::Strideon::Authoring
