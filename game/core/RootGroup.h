#pragma once
// Root objects switched on and off as one: while its object is active the members are,
// switched on in list order when it is enabled and off in reverse order when it is
// disabled. The members stay roots of their own (their hierarchy, and every search up
// to a root, is unchanged), so a part of a scene can be grouped without moving it.
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Utils {

class RootGroup : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("RootGroup")

  std::vector<engine::Ref<engine::GameObject>> Members;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Varnholt::Strideon::Utils
