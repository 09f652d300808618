#pragma once
// Component types by name, for scene and template files.
//
// In the component's .cpp:   STRIDEON_COMPONENT(Varnholt::Strideon::Systems::Clock, "Clock");
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  static void Register(const std::string& name, Factory f);
  // A new component of that type, or none for an unknown name.
  static std::unique_ptr<Component> Create(const std::string& name);
  static bool Has(const std::string& name);
  static std::vector<std::string> Names();
};

template <class T>
struct ComponentRegistrar {
  explicit ComponentRegistrar(const char* name) {
    ComponentRegistry::Register(name, [] { return std::make_unique<T>(); });
  }
};

}  // namespace engine

// Registers the type and gives it its file name. Use once per type, in its .cpp,
// at namespace scope; the type must declare `const char* TypeName() const override;`
// or use STRIDEON_COMPONENT_TYPE in its class body.
#define STRIDEON_COMPONENT_CAT2(a, b) a##b
#define STRIDEON_COMPONENT_CAT(a, b) STRIDEON_COMPONENT_CAT2(a, b)
#define STRIDEON_COMPONENT(Type, Name)                                                            \
  static ::engine::ComponentRegistrar<Type> STRIDEON_COMPONENT_CAT(strideonRegistrar_, __LINE__)( \
      Name)
// In the class body: the name the type carries in files.
#define STRIDEON_COMPONENT_TYPE(Name) \
  const char* TypeName() const override { return Name; }
