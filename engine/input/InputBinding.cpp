/*
 * Tests a binding against a mask by ruling it out field by field; empty mask fields are passed
 * over, so an empty mask matches any binding.
 */
#include "engine/input/InputBinding.h"

#include <sstream>

#include "engine/input/InputDevice.h"

namespace engine {

namespace {
// Compares whole entries, so "Pad" is not found in "Gamepad". Spaces around ';' are not trimmed.
bool InGroups(const std::string& groups, const std::string& group) {
  std::stringstream ss(groups);
  std::string g;
  while (std::getline(ss, g, ';'))
    if (InputNameEquals(g, group)) return true;
  return false;
}
}  // namespace

bool InputBinding::Matches(const InputBinding& mask) const {
  if (!mask.id.empty() && mask.id != id) return false;
  if (!mask.name.empty() && !InputNameEquals(mask.name, name)) return false;
  if (!mask.action.empty() && !InputNameEquals(mask.action, action)) return false;
  if (!mask.path.empty() && !InputNameEquals(mask.path, EffectivePath())) return false;
  // One shared group is enough: mask "Touch;Gamepad" matches a binding in "Keyboard;Gamepad". A
  // binding without groups fails here.
  if (!mask.groups.empty()) {
    std::stringstream ss(mask.groups);
    std::string g;
    bool any = false;
    while (std::getline(ss, g, ';'))
      if (InGroups(groups, g)) any = true;
    if (!any) return false;
  }
  return true;
}

}  // namespace engine
