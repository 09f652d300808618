// Display strings of bindings, for the controls page and hints.
#include "engine/input/ControlPath.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"

namespace engine {

namespace {

// Finds the control on its layout's prototype device and takes a name from it; a path that does
// not parse is returned as it stands.
std::string ControlDisplayString(const std::string& path, const BindingDisplayOptions& options) {
  if (path.empty()) return "";
  ControlPath p = ControlPath::Parse(path);
  if (!p.valid) return path;
  const InputDevice* proto = LayoutPrototype(p.layout);
  const InputControl* c = proto ? proto->FindControl(p.control) : nullptr;
  // A path that names no control (a stored override from elsewhere) shows as it stands.
  if (!c) return path;
  std::string text = options.dontUseShortDisplayNames || c->ShortDisplayName().empty() ? c->DisplayName()
                                                                                      : c->ShortDisplayName();
  if (options.dontOmitDevice) text += " [" + proto->Layout() + "]";
  return text;
}

const std::string& PathOf(const InputBinding& b, const BindingDisplayOptions& options) {
  return options.ignoreOverrides ? b.path : b.EffectivePath();
}

}  // namespace

// A plain binding shows its own control; a composite joins the texts of the part bindings that
// follow it.
std::string InputAction::GetBindingDisplayString(int index, BindingDisplayOptions options) const {
  const InputBinding& b = Binding(index);
  auto orUnassigned = [&](std::string text) { return text.empty() ? options.unassigned : text; };
  if (!b.isComposite) return orUnassigned(ControlDisplayString(PathOf(b, options), options));
  // A 2D vector reads up/left/down/right ("W/A/S/D").
  std::string parts[4];
  static const char* order[] = {"up", "left", "down", "right"};
  // Parts sit directly after their composite, so the first binding that is not a part ends the
  // scan. Names other than the four directions are passed over, and of two parts with one name the
  // last wins.
  for (int j = index + 1; j < BindingCount() && Binding(j).isPartOfComposite; ++j) {
    for (int k = 0; k < 4; ++k)
      if (InputNameEquals(Binding(j).name, order[k]))
        parts[k] = ControlDisplayString(PathOf(Binding(j), options), options);
  }
  std::string text;
  for (const std::string& s : parts) {
    // With only up on W and down on S this gives "W/S", with no gap for the missing parts.
    if (s.empty()) continue;
    if (!text.empty()) text += "/";
    text += s;
  }
  return orUnassigned(text);
}

std::string InputAction::GetBindingDisplayString(BindingDisplayOptions options) const {
  std::string text;
  BindingDisplayOptions each = options;
  // Cleared so that an unassigned binding comes back empty and is skipped below; the placeholder
  // then appears only once, when no binding has text.
  each.unassigned.clear();
  for (int i = 0; i < BindingCount(); ++i) {
    if (Binding(i).isPartOfComposite) continue;
    std::string s = GetBindingDisplayString(i, each);
    if (s.empty()) continue;
    if (!text.empty()) text += " | ";
    text += s;
  }
  return text.empty() ? options.unassigned : text;
}

}  // namespace engine
