#pragma once
// A sprite drawn in a rectangle, tinted by the colour (white, untextured, without
// a sprite): simple (stretched, or fitted when keeping the sprite's aspect),
// sliced (nine-slice: corners keep their size, edges and centre stretch; borders
// too big for the rectangle shrink to fit) or filled (horizontal, vertical or
// radial, from an origin, clockwise or not, by an amount clamped to 0..1).
// Serialized fields: "Sprite" (a sprite reference, see Sprite.h), "Color",
// "RaycastTarget", "Type" (0 simple, 1 sliced, 2 filled), "FillMethod" (0 horizontal,
// 1 vertical, 2 radial), "FillOrigin" (horizontal: 0 left, 1 right; vertical:
// 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left), "FillClockwise",
// "FillAmount", "FillCenter", "PixelsPerUnitMultiplier", "PreserveAspect".
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };
constexpr std::pair<int64_t, int64_t> EnumLimits(ImageType) { return {0, 2}; }
constexpr std::pair<int64_t, int64_t> EnumLimits(FillMethod) { return {0, 2}; }

class Image : public Graphic, public ILayoutElement {
 public:
  STRIDEON_COMPONENT_TYPE("Image")
  void Visit(FieldVisitor& v) override;

  const std::shared_ptr<Sprite>& GetSprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s);
  // Loads by reference; throws engine::Error naming the file and entry.
  void SetSprite(const std::string& reference);
  const std::string& SpriteReference() const { return spriteRef_; }

  ImageType Type() const { return type_; }
  void SetType(ImageType t);
  FillMethod GetFillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m);
  int FillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o);
  bool FillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool c);
  float FillAmount() const { return fillAmount_; }
  void SetFillAmount(float a);
  bool FillCenter() const { return fillCenter_; }
  void SetFillCenter(bool f);
  float PixelsPerUnitMultiplier() const { return ppuMultiplier_; }
  void SetPixelsPerUnitMultiplier(float m);
  bool PreserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool p);

  const Texture* MainTexture() const override;

  float PreferredWidth() const override;
  float PreferredHeight() const override;

 protected:
  void OnPopulateMesh(VertexHelper& vh) override;

 private:
  void Simple(VertexHelper& vh, Rect r, Color32 c) const;
  void Sliced(VertexHelper& vh, Rect r, Color32 c) const;
  void Filled(VertexHelper& vh, Rect r, Color32 c) const;
  Rect Fitted(Rect r) const;

  std::shared_ptr<Sprite> sprite_;
  std::string spriteRef_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  bool fillClockwise_ = true;
  float fillAmount_ = 1;
  bool fillCenter_ = true;
  float ppuMultiplier_ = 1;
  bool preserveAspect_ = false;
};

}  // namespace engine::ui
