/*
 * Reads and writes an action asset as JSON and looks up its maps, actions and bindings. FromJson
 * fills a new asset map by map, with actions before the bindings that name them, and then adds the
 * control schemes. Overrides travel apart from the asset: ToJson writes the bindings' own paths,
 * while SaveBindingOverridesAsJson and LoadBindingOverridesFromJson exchange a list keyed by
 * binding id. The asset owns its maps, so pointers from the lookups must not outlive it.
 */
#include "engine/input/InputActionAsset.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/input/InputDevice.h"

namespace engine {

using nlohmann::json;

namespace {

// A missing key and null both read as an empty string, so callers that require a value test for
// empty; a value of another type throws.
std::string Str(const json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return "";
  if (!it->is_string()) throw InputAssetError(std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

bool Flag(const json& j, const char* key, bool fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) throw InputAssetError(std::string("\"") + key + "\" must be true or false");
  return it->get<bool>();
}

// Returns a reference into j, or to a shared empty array for a missing or null key, so loops need
// no test of their own. j must outlive the use of the result.
const json& Array(const json& j, const char* key) {
  static const json empty = json::array();
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return empty;
  if (!it->is_array()) throw InputAssetError(std::string("\"") + key + "\" must be an array");
  return *it;
}

// Compares with exact case; a missing type counts as Button.
InputActionType ParseType(const std::string& s) {
  if (s == "Value") return InputActionType::Value;
  if (s == "Button" || s.empty()) return InputActionType::Button;
  if (s == "PassThrough") return InputActionType::PassThrough;
  throw InputAssetError("unknown action type \"" + s + "\"");
}

// Inverse of ParseType, so the types ToJson writes can be read back. The return after the switch
// covers a value outside the enumerators.
const char* TypeName(InputActionType t) {
  switch (t) {
    case InputActionType::Value: return "Value";
    case InputActionType::Button: return "Button";
    case InputActionType::PassThrough: return "PassThrough";
  }
  return "Button";
}

json Parse(const std::string& text) {
  try {
    return json::parse(text);
  } catch (const json::exception& e) {
    throw InputAssetError(std::string("not valid JSON: ") + e.what());
  }
}

// Interactions and processors are kept as data but nothing applies them yet.
void WarnUnsupported(const std::string& where, const std::string& interactions,
                     const std::string& processors) {
  if (!interactions.empty())
    Log::Warning("input asset: interactions \"" + interactions + "\" of " + where + " are ignored");
  if (!processors.empty())
    Log::Warning("input asset: processors \"" + processors + "\" of " + where + " are ignored");
}

// Adds the map to the asset at once and fills it in place. An error halfway leaves it partly
// filled, so the caller has to discard the asset, as FromJson does.
void LoadMap(InputActionAsset& asset, const json& jm) {
  if (!jm.is_object()) throw InputAssetError("a map must be an object");
  std::string name = Str(jm, "name");
  if (name.empty()) throw InputAssetError("a map needs a name");
  InputActionMap& map = asset.AddActionMap(name, Str(jm, "id"));
  for (const json& ja : Array(jm, "actions")) {
    if (!ja.is_object()) throw InputAssetError("an action must be an object");
    std::string an = Str(ja, "name");
    if (an.empty()) throw InputAssetError("an action of map " + name + " has no name");
    if (map.FindAction(an)) throw InputAssetError("duplicate action " + an + " in map " + name);
    InputActionType type = ParseType(Str(ja, "type"));
    WarnUnsupported("action " + an, Str(ja, "interactions"), Str(ja, "processors"));
    // Without an explicit flag, Value actions check their initial state and the other types do
    // not.
    map.AddAction(an, type, Str(ja, "id"), Str(ja, "expectedControlType"),
                  Flag(ja, "initialStateCheck", type == InputActionType::Value));
  }
  // Tells whether a part may come next. A composite sets it, parts leave it alone and a plain
  // binding clears it, so the sequence composite, up, plain, down is refused at down.
  bool inComposite = false;
  for (const json& jb : Array(jm, "bindings")) {
    if (!jb.is_object()) throw InputAssetError("a binding must be an object");
    InputBinding b;
    b.name = Str(jb, "name");
    b.id = Str(jb, "id");
    b.path = Str(jb, "path");
    b.interactions = Str(jb, "interactions");
    b.processors = Str(jb, "processors");
    b.groups = Str(jb, "groups");
    b.action = Str(jb, "action");
    b.isComposite = Flag(jb, "isComposite", false);
    b.isPartOfComposite = Flag(jb, "isPartOfComposite", false);
    WarnUnsupported("binding " + b.id, b.interactions, b.processors);
    if (b.isComposite && b.isPartOfComposite)
      throw InputAssetError("binding " + b.id + " is both a composite and a part");
    if (b.isComposite) {
      if (b.path != "2DVector")
        throw InputAssetError("unknown composite \"" + b.path + "\" in map " + name);
      inComposite = true;
    } else if (b.isPartOfComposite) {
      if (!inComposite) throw InputAssetError("part " + b.id + " follows no composite");
      if (b.name != "up" && b.name != "down" && b.name != "left" && b.name != "right")
        throw InputAssetError("unknown part \"" + b.name + "\" of a 2D vector");
    } else {
      inComposite = false;
    }
    // A binding without an action is let through; one whose action is not found in this map is an
    // error.
    if (!b.action.empty() && !map.FindAction(b.action))
      throw InputAssetError("binding " + b.id + " names the unknown action " + b.action);
    map.AddBinding(std::move(b));
  }
}

}  // namespace

InputActionAsset::~InputActionAsset() {
  // Runs while the maps still exist, as members are destroyed after this body, so whatever
  // disabling sets off still finds the asset whole.
  for (auto& m : maps_) m->Disable();
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text) {
  json j = Parse(text);
  if (!j.is_object()) throw InputAssetError("an action asset must be a JSON object");
  auto asset = std::make_unique<InputActionAsset>();
  // AddActionMap reports a duplicate map with std::invalid_argument; the handlers below turn that
  // and JSON library errors into InputAssetError. The unfinished asset is freed by its unique_ptr.
  try {
    asset->name_ = Str(j, "name");
    for (const json& jm : Array(j, "maps")) LoadMap(*asset, jm);
    for (const json& js : Array(j, "controlSchemes")) {
      if (!js.is_object()) throw InputAssetError("a control scheme must be an object");
      InputControlScheme s;
      s.name = Str(js, "name");
      s.bindingGroup = Str(js, "bindingGroup");
      for (const json& jd : Array(js, "devices")) {
        if (!jd.is_object()) throw InputAssetError("a scheme device must be an object");
        s.devices.push_back({Str(jd, "devicePath"), Flag(jd, "isOptional", false), Flag(jd, "isOR", false)});
      }
      asset->schemes_.push_back(std::move(s));
    }
  } catch (const json::exception& e) {
    throw InputAssetError(e.what());
  } catch (const std::invalid_argument& e) {
    throw InputAssetError(e.what());
  }
  return asset;
}

std::string InputActionAsset::ToJson() const {
  json j;
  j["name"] = name_;
  j["maps"] = json::array();
  for (const auto& m : maps_) {
    json jm;
    jm["name"] = m->Name();
    jm["id"] = m->Id();
    jm["actions"] = json::array();
    for (const auto& a : m->Actions()) {
      // An action stores neither processors nor interactions, so both are written empty; bindings
      // do keep theirs.
      jm["actions"].push_back({{"name", a->Name()},
                               {"type", TypeName(a->Type())},
                               {"id", a->Id()},
                               {"expectedControlType", a->ExpectedControlType()},
                               {"processors", ""},
                               {"interactions", ""},
                               {"initialStateCheck", a->WantsInitialStateCheck()}});
    }
    jm["bindings"] = json::array();
    for (const InputBinding& b : m->Bindings()) {
      jm["bindings"].push_back({{"name", b.name},
                                {"id", b.id},
                                {"path", b.path},
                                {"interactions", b.interactions},
                                {"processors", b.processors},
                                {"groups", b.groups},
                                {"action", b.action},
                                {"isComposite", b.isComposite},
                                {"isPartOfComposite", b.isPartOfComposite}});
    }
    j["maps"].push_back(jm);
  }
  j["controlSchemes"] = json::array();
  for (const InputControlScheme& s : schemes_) {
    json js{{"name", s.name}, {"bindingGroup", s.bindingGroup}, {"devices", json::array()}};
    for (const auto& d : s.devices)
      js["devices"].push_back({{"devicePath", d.devicePath}, {"isOptional", d.isOptional}, {"isOR", d.isOR}});
    j["controlSchemes"].push_back(js);
  }
  return j.dump(4);
}

InputActionMap& InputActionAsset::AddActionMap(const std::string& name, const std::string& id) {
  // The lookup ignores case and also tries ids, so "player" is refused beside "Player", and so is
  // a name equal to another map's id.
  if (FindActionMap(name)) throw std::invalid_argument("duplicate action map " + name);
  // Maps are held by pointer, so a reference to one stays valid when the vector grows.
  maps_.push_back(std::make_unique<InputActionMap>(name, id));
  maps_.back()->asset_ = this;
  return *maps_.back();
}

// Names compare without regard to case, ids exactly. An empty id is no match, or an empty search
// text would find a map that has none.
InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& m : maps_)
    if (InputNameEquals(m->Name(), nameOrId) || (!m->Id().empty() && m->Id() == nameOrId)) return m.get();
  if (throwIfNotFound) throw std::out_of_range("no action map '" + std::string(nameOrId) + "'");
  return nullptr;
}

// "Player/Jump" looks for Jump in the map Player only. A bare "Jump" goes through the maps in
// order and the first hit wins, so a name used in two maps needs its map in front.
InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  size_t slash = nameOrId.find('/');
  if (slash != std::string_view::npos) {
    if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
      if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
  } else {
    for (const auto& m : maps_)
      if (InputAction* a = m->FindAction(nameOrId)) return a;
  }
  if (throwIfNotFound) throw std::out_of_range("no action '" + std::string(nameOrId) + "'");
  return nullptr;
}

// The result is an index in the action's own list, not the map's, so it has meaning only together
// with the action set here. Without a match it is -1 and action is null. Bindings that serve no
// action are not reached.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
  action = nullptr;
  for (const auto& m : maps_) {
    for (const auto& a : m->Actions()) {
      for (int i = 0; i < a->BindingCount(); ++i) {
        if (a->Binding(i).Matches(mask)) {
          action = a.get();
          return i;
        }
      }
    }
  }
  return -1;
}

// Copies in map order, including bindings that serve no action; changing them leaves the asset as
// it is.
std::vector<InputBinding> InputActionAsset::Bindings() const {
  std::vector<InputBinding> out;
  for (const auto& m : maps_) out.insert(out.end(), m->Bindings().begin(), m->Bindings().end());
  return out;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
  std::vector<InputAction*> out;
  for (const auto& m : maps_)
    for (const auto& a : m->Actions()) out.push_back(a.get());
  return out;
}

void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

std::string InputActionAsset::SaveBindingOverridesAsJson() const {
  json list = json::array();
  for (const auto& m : maps_) {
    for (const InputBinding& b : m->Bindings()) {
      if (!b.HasOverrides()) continue;
      InputAction* a = m->FindAction(b.action);
      // The action text is informative, since loading goes by id alone. If the binding's action is
      // not found, its own text is written instead.
      list.push_back({{"action", m->Name() + "/" + (a ? a->Name() : b.action)},
                      {"id", b.id},
                      {"path", b.overridePath.value_or("")},
                      {"interactions", b.overrideInteractions.value_or("")},
                      {"processors", b.overrideProcessors.value_or("")}});
    }
  }
  return json{{"bindings", list}}.dump();
}

// The text is read completely into entries before an override is touched, so malformed input
// throws and leaves the present overrides as they were. With removeExisting false, bindings that
// the text does not name keep theirs.
void InputActionAsset::LoadBindingOverridesFromJson(const std::string& text, bool removeExisting) {
  json j = Parse(text);
  struct Entry {
    std::string id, path, interactions, processors;
    // False for an absent or empty text, which is then passed on as nullopt, because saving writes
    // a missing override of these two as an empty string.
    bool hasInteractions, hasProcessors;
  };
  std::vector<Entry> entries;
  try {
    if (!j.is_object()) throw InputAssetError("binding overrides must be a JSON object");
    for (const json& e : Array(j, "bindings")) {
      if (!e.is_object()) throw InputAssetError("a binding override must be an object");
      entries.push_back({Str(e, "id"), Str(e, "path"), Str(e, "interactions"), Str(e, "processors"),
                         e.contains("interactions") && !Str(e, "interactions").empty(),
                         e.contains("processors") && !Str(e, "processors").empty()});
    }
  } catch (const json::exception& e) {
    throw InputAssetError(e.what());
  }
  if (removeExisting)
    for (auto& m : maps_) m->RemoveAllOverrides();
  for (const Entry& e : entries) {
    // An empty id would match the bindings that have none, so such an entry is skipped.
    if (e.id.empty()) continue;
    bool found = false;
    for (auto& m : maps_) {
      const auto& bs = m->Bindings();
      // There is no break on a hit: bindings that share the id all receive the override, across
      // the maps.
      for (int i = 0; i < static_cast<int>(bs.size()); ++i) {
        if (bs[i].id != e.id) continue;
        found = true;
        m->SetOverride(i, e.path,
                       e.hasInteractions ? std::optional<std::string>(e.interactions) : std::nullopt,
                       e.hasProcessors ? std::optional<std::string>(e.processors) : std::nullopt);
      }
    }
    // An id that the asset does not contain is only logged, so the remaining entries still take
    // effect.
    if (!found) Log::Warning("ignoring the binding override of " + name_ + " for the unknown binding id \"" + e.id + "\"");
  }
}

void InputActionAsset::RemoveAllBindingOverrides() {
  for (auto& m : maps_) m->RemoveAllOverrides();
}

}  // namespace engine
