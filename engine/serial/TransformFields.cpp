// A transform's fields as scene files hold them.
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

void Transform::Visit(FieldVisitor& v) { VisitPose(v, "LocalPosition", "LocalRotation", "LocalScale"); }

void Transform::VisitPose(FieldVisitor& v, const char* position, const char* rotation, const char* scale) {
  v.Field(position, localPosition_);
  v.Field(rotation, localRotation_);
  v.Field(scale, localScale_);
  if (v.Reading()) Touch();
}

}  // namespace engine
