/*
 * Reads and moves a limb's goal through one lookup that throws when the effector is empty, so
 * neither accessor dereferences null; visiting the fields needs no effector.
 */
#include "game/puppet/IK.h"

#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Physics {

namespace {
engine::Transform& EffectorOf(const IK& ik) {
  engine::Transform* t = ik.Effector.Get();
  if (!t) throw engine::Error("The IK record has no effector");
  return *t;
}
}  // namespace

engine::Vec3 IK::TargetPosition() const { return EffectorOf(*this).Position(); }

void IK::SetTargetPosition(engine::Vec3 p) { EffectorOf(*this).SetPosition(p); }

void IK::Visit(engine::FieldVisitor& v) {
  v.Field("Effector", Effector);
  v.Field("Solver", Solver);
}

}  // namespace Varnholt::Strideon::Physics
