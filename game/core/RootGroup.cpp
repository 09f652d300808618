/*
 * Passes the component's own enable and disable hooks on to a list of other objects through
 * SetActive. References that no longer resolve are passed over.
 */
#include "game/core/RootGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Utils::RootGroup, "RootGroup");

namespace Varnholt::Strideon::Utils {

void RootGroup::Visit(engine::FieldVisitor& v) { v.Field("Members", Members); }

void RootGroup::OnEnable() {
  // A copy: a member's hooks may change the list.
  const auto members = Members;
  for (const auto& m : members)
    if (engine::GameObject* go = m.Get()) go->SetActive(true);
}

void RootGroup::OnDisable() {
  const auto members = Members;
  // Members A, B, C go off as C, B, A, undoing the order of OnEnable.
  for (auto it = members.rbegin(); it != members.rend(); ++it)
    if (engine::GameObject* go = it->Get()) go->SetActive(false);
}

}  // namespace Varnholt::Strideon::Utils
