/*
 * Keeps one factory per component name, so that files can create components by name.
 */
#include "engine/serial/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {
// Built on first use, because registrars run during static initialisation, in no fixed order
// between source files.
std::map<std::string, ComponentRegistry::Factory>& Map() {
  static std::map<std::string, ComponentRegistry::Factory> m;
  return m;
}
}  // namespace

// A name registered twice keeps the later factory.
void ComponentRegistry::Register(const std::string& name, Factory f) { Map()[name] = std::move(f); }

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
  auto it = Map().find(name);
  return it == Map().end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(const std::string& name) { return Map().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Map()) out.push_back(k);
  return out;
}

}  // namespace engine
