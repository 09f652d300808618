/*
 * Turns a skeleton description into file text: the puppet template, its part meshes, and the test
 * and game scenes. Scene and template authoring build live objects in a scratch scene, serialize
 * them through the readable JSON writer, then destroy them and unload the scene. In the scenes,
 * objects meant to be active are switched off and listed in SceneData before writing.
 * AuthorPuppetRun makes both the test and the game scene, with its `game` flag choosing between
 * them, while SceneText does the closing steps for scenes assembled elsewhere.
 */
#include "game/puppet/authoring/PuppetAuthoring.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "game/puppet/authoring/PartMeshes.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/authoring/TaskAuthoring.h"
#include "game/input/authoring/TouchAuthoring.h"

namespace Varnholt::Strideon::Authoring {

namespace {
// Shortest text that reads back as the same single-precision number.
std::string Number(double v) {
  // Values are narrowed to float first, so digits that only a double would hold are dropped. A
  // whole number loses its point: 40.0 is written as 40, which a JSON parser reads back as an
  // integer.
  float f = static_cast<float>(v);
  if (f == static_cast<float>(static_cast<long long>(f)) && std::abs(f) < 1e9f)
    return std::to_string(static_cast<long long>(f));
  char buf[32];
  // Nine digits are enough for any finite float, so the loop ends with a text that reads back
  // exactly. 0.1 passes at six digits, while a third needs eight: 0.33333334.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
    if (std::strtof(buf, nullptr) == f) break;
  }
  return buf;
}

// A position such as [0, -0.5, 0] is flat, a list holding another list or an object is not. An
// empty array counts as flat.
bool Flat(const nlohmann::json& j) {
  if (!j.is_array()) return false;
  for (auto& e : j)
    if (e.is_structured()) return false;
  return true;
}

// JSON with one key per line and short lists of plain values on one line.
void WriteReadable(const nlohmann::json& j, int indent, std::string& out) {
  // The caller has already written whatever stands before the value on its line; `pad` serves only
  // the closing bracket and, with two more spaces, the members.
  std::string pad(indent, ' ');
  if (j.is_number_float()) {
    out += Number(j.get<double>());
  } else if (j.is_object()) {
    if (j.empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    bool first = true;
    for (auto& [k, v] : j.items()) {
      if (!first) out += ",\n";
      first = false;
      out += pad + "  " + nlohmann::json(k).dump() + ": ";
      WriteReadable(v, indent + 2, out);
    }
    out += "\n" + pad + "}";
  } else if (j.is_array()) {
    if (j.empty()) {
      out += "[]";
      return;
    }
    // Flat lists hold only plain values, which ignore the indent passed down to them, so the line
    // stays whole.
    bool flat = Flat(j);
    out += flat ? "[" : "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += flat ? ", " : ",\n";
      if (!flat) out += pad + "  ";
      WriteReadable(j[i], indent + 2, out);
    }
    out += flat ? "]" : "\n" + pad + "]";
  } else {
    // Integers, strings, booleans and null end up here; only floats need their own formatting.
    out += j.dump();
  }
}

// Counts the object itself and its descendants: a root with two children, one of which has a
// child, gives 1 + 1 + 2 = 4.
int CountObjects(const engine::Transform& t) {
  int n = 1;
  for (engine::Transform* c : t.Children()) n += CountObjects(*c);
  return n;
}
}  // namespace

// Takes over the scratch scene and the listed objects: they are gone on return, so callers must
// not use their pointers afterwards. The two lists must not share an object, or it would be
// written and destroyed twice. Objects in `others` keep the active state they came with.
std::string SceneText(engine::Scene* scratch, const std::vector<engine::GameObject*>& active,
                      const std::vector<engine::GameObject*>& others) {
  auto* setup = engine::GameObject::Create("SceneData", scratch);
  setup->SetConstructing(true);
  auto* data = setup->AddComponent<SceneManagement::SceneData>();
  setup->AddComponent<Utils::MainThreadDispatcher>();
  for (engine::GameObject* go : active) {
    go->SetActive(false);
    data->ActiveRootObjects.push_back(go);
  }
  std::vector<engine::GameObject*> roots = active;
  roots.insert(roots.end(), others.begin(), others.end());
  roots.push_back(setup);
  std::string text = ReadableJson(engine::SceneFile::Write(roots));
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

// No newline follows the last bracket.
std::string ReadableJson(const nlohmann::json& j) {
  std::string out;
  WriteReadable(j, 0, out);
  return out;
}

// Gives one pair per part, in the description's order: the asset key, then the mesh file's text.
// No scratch scene is needed, since the shapes come straight from the collider data.
std::vector<std::pair<std::string, std::string>> AuthorPartMeshes(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  std::vector<std::pair<std::string, std::string>> out;
  for (const PartSpec& p : d.parts) out.emplace_back(PartMeshKey(p.name), PartMeshText(p.collider));
  return out;
}

AuthoredTemplate AuthorTemplate(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("PuppetAuthoring");
  BuiltPuppet puppet = PuppetBuilder::Build(d, scratch);
  AuthoredTemplate out;
  out.name = d.name;
  // Counted while the puppet still exists; the destroy below ends the use of its transforms.
  out.objects = CountObjects(puppet.root->GetTransform());
  WriteReadable(engine::SceneFile::Write({puppet.root}), 0, out.json);
  engine::DestroyImmediate(puppet.root);
  engine::SceneManager::UnloadScene(scratch);
  return out;
}

namespace {

// The test scene's objects in a scratch scene, written as scene file text; with
// `game`, first an inactive "Loading" object, the scene's loading indicator, and an
// empty root object "Game" switched on with the rest.
std::string AuthorPuppetRun(const std::string& descriptionPath, bool game, const PuppetRunExtra& extra = {}) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("PuppetRunAuthoring");
  auto held = [scratch](const std::string& name) {
    auto* go = engine::GameObject::Create(name, scratch);
    go->SetConstructing(true);
    return go;
  };

  // Both stay null in the test scene, which is why later uses check them. The indicator is kept
  // out of `active`, so it is not listed among the objects to switch on.
  engine::GameObject* indicator = game ? held("Loading") : nullptr;
  engine::GameObject* gameRoot = game ? held("Game") : nullptr;
  if (indicator) indicator->SetActive(false);

  // Made for the game too, because AddPlayerRig takes a floor. Its centre at -0.5 and height of 1
  // put the top at y = 0.
  engine::GameObject* floor = held("Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->GetTransform().SetLocalScale({40, 1, 40});
  floor->AddComponent<engine::BoxCollider>();
  auto* ground = floor->AddComponent<engine::MeshRenderer>();
  ground->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  ground->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));

  engine::GameObject* sun = held("Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();

  engine::GameObject* puppet = PuppetBuilder::Build(d, scratch).root;

  engine::GameObject* camera = held("Camera");
  // The yaw of 180 degrees looks back at the puppet. Tilted 12 degrees down over 5.5 m, the view
  // drops about 1.17 m and meets the puppet near a height of 1 m.
  camera->GetTransform().SetPositionAndRotation({0, 2.2f, 5.5f}, engine::math::FromEuler(12, 180, 0));
  camera->AddComponent<engine::Camera>()->MainCamera = true;

  // The player's locomotion, the camera rig that carries the camera, the task manager.
  Gameplay::PlayerRig rig = Gameplay::AddPlayerRig(scratch, *puppet, *floor, *camera);
  // The test scene's state line: the task manager writes it, centred at the top.
  engine::GameObject* hud = nullptr;
  // In the game, the task's info panel: task, episode, reward, time and state, top left.
  {
    hud = held(game ? "InfoCanvas" : "StateCanvas");
    auto& hudRect = engine::ui::RectTransform::Ensure(*hud);
    hud->AddComponent<engine::ui::Canvas>();
    auto* scaler = hud->AddComponent<engine::ui::CanvasScaler>();
    // In the game, on the 1280 x 720 layout of the screens over it at any aspect (on a
    // portrait screen the panel ran under time attack's buttons).
    if (game) scaler->Match = engine::ui::ScreenMatchMode::Expand;
    engine::GameObject* info = held("InfoText");
    auto& infoRect = engine::ui::RectTransform::Ensure(*info);
    infoRect.SetParent(&hudRect, false);
    auto* label = info->AddComponent<engine::ui::Text>();
    if (game) {
      // Anchor and pivot are both the top left corner, so the panel starts 24 units in and 16 down
      // and reaches 24 + 640 = 664 across.
      infoRect.SetAnchors({0, 1}, {0, 1}, false);
      infoRect.SetPivot({0, 1});
      infoRect.SetAnchoredPosition({24, -16});
      infoRect.SetSizeDelta({640, 320});
      label->SetFontSize(30);
      label->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    } else {
      // The anchors span the canvas's width, so a size delta of 0 means full width; only the
      // height of 56 is a size of its own.
      infoRect.SetAnchors({0, 1}, {1, 1}, false);
      infoRect.SetPivot({0.5f, 1});
      infoRect.SetAnchoredPosition({0, -16});
      infoRect.SetSizeDelta({0, 56});
      label->SetFontSize(40);
      label->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    }
    // The label only shows text, so it must not catch presses meant for the controls.
    label->RaycastTarget = false;
    rig.taskManager->GetComponent<Gameplay::Managers::TaskManager>()->InfoText = label;
  }
  // The touch controls, the virtual mouse and the controls page.
  std::vector<engine::GameObject*> touchActive, touchOthers;
  // Fills two lists: one joins the objects switched on with the scene, the other is written
  // without being listed as active. It needs the camera rig, so it follows AddPlayerRig.
  AddTouchControls(scratch, *puppet, *rig.cameraRig, touchActive, touchOthers);
  std::vector<engine::GameObject*> active;
  if (gameRoot) active.push_back(gameRoot);
  // The game's floors are its tasks' own: the test scene's floor only tunes the rig there.
  if (!game) active.push_back(floor);
  active.push_back(sun);
  for (auto* go : rig.BeforePuppet()) active.push_back(go);
  active.push_back(puppet);
  for (auto* go : rig.AfterPuppet()) active.push_back(go);
  if (hud) active.push_back(hud);
  active.insert(active.end(), touchActive.begin(), touchActive.end());

  std::vector<engine::GameObject*> extraOthers;
  // Runs before the loop that switches objects off, so whatever it adds to `active` is treated
  // like the scene's own objects. An empty function is skipped.
  if (extra) extra(scratch, active, extraOthers);
  touchOthers.insert(touchOthers.end(), extraOthers.begin(), extraOthers.end());

  engine::GameObject* setup = held("SceneData");
  auto* data = setup->AddComponent<SceneManagement::SceneData>();
  setup->AddComponent<Utils::MainThreadDispatcher>();
  for (engine::GameObject* go : active) {
    go->SetActive(false);
    data->ActiveRootObjects.push_back(go);
  }
  for (engine::Component* c : rig.onStart) data->OnStart.push_back(c);
  if (indicator) data->LoadingIndicator = engine::Ref<engine::GameObject>(indicator);
  // The game plays the task list.
  if (game) AddTaskList(scratch, *rig.taskManager, *sun, *data, active);

  // Gathered last, after the extra and the task list have had `active`. The setup object closes
  // the list.
  std::vector<engine::GameObject*> roots = touchOthers;
  if (indicator) roots.push_back(indicator);
  roots.insert(roots.end(), active.begin(), active.end());
  roots.push_back(setup);
  std::string text;
  WriteReadable(engine::SceneFile::Write(roots), 0, text);
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  // The game's floor was left out of `active` and so out of `roots`; the loop above did not reach
  // it. In the test scene it did, and a second destroy would be wrong.
  if (game) engine::DestroyImmediate(floor);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

}  // namespace

std::string AuthorTestScene(const std::string& descriptionPath) { return AuthorPuppetRun(descriptionPath, false); }

std::string AuthorGameScene(const std::string& descriptionPath) { return AuthorPuppetRun(descriptionPath, true); }

// The extra works on the test scene only; the game scene takes none.
std::string AuthorTestSceneWith(const std::string& descriptionPath, const PuppetRunExtra& extra) {
  return AuthorPuppetRun(descriptionPath, false, extra);
}

}  // namespace Varnholt::Strideon::Authoring
