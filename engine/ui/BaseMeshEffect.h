#pragma once
// A mesh modifier: edits the mesh of the graphic on its object before drawing.
// Modifiers run in component order; changing one calls SetDirty so the graphic
// remakes its mesh.
#include "engine/scene/Component.h"
#include "engine/ui/VertexHelper.h"

namespace engine::ui {

class Graphic;

class BaseMeshEffect : public Component {
 public:
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  // The graphic on the same object, if any.
  Graphic* GetGraphic() const;
  // Marks the graphic's mesh for remaking.
  void SetDirty();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
};

}  // namespace engine::ui
