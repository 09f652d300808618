/*
 * Holds a sprite and its drawing settings, and turns them into vertices and triangles on demand.
 * Setters compare, store and mark dirty; the geometry itself is built in OnPopulateMesh, which
 * picks Simple, Sliced or Filled by type. Positions and texture coordinates are computed side by
 * side, so cropping or slicing the rectangle does the same to the picture.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::Image, "Image");

namespace engine::ui {

void Image::Visit(FieldVisitor& v) {
  VisitGraphic(v);
  // Reading goes into a copy, so that the sprite is loaded only when the reference differs from
  // the current one.
  std::string ref = spriteRef_;
  v.Field("Sprite", ref);
  v.Field("Type", type_);
  v.Field("FillMethod", fillMethod_);
  v.Field("FillOrigin", fillOrigin_);
  v.Field("FillClockwise", fillClockwise_);
  v.Field("FillAmount", fillAmount_);
  v.Field("FillCenter", fillCenter_);
  v.Field("PixelsPerUnitMultiplier", ppuMultiplier_);
  v.Field("PreserveAspect", preserveAspect_);
  if (!v.Reading()) return;
  if (static_cast<int>(type_) < 0 || static_cast<int>(type_) > 2) throw Error(v.Where() + ": type must be 0, 1 or 2");
  if (static_cast<int>(fillMethod_) < 0 || static_cast<int>(fillMethod_) > 2)
    throw Error(v.Where() + ": fill method must be 0, 1 or 2");
  // The field was read straight into the member, so passing it through its own setter clamps it to
  // 0..1.
  SetFillAmount(fillAmount_);
  if (ref != spriteRef_) {
    try {
      SetSprite(ref);
    } catch (const std::exception& e) {
      throw Error(v.Where() + " field 'Sprite': " + e.what());
    }
  }
  SetAllDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  if (s == sprite_) return;
  sprite_ = std::move(s);
  spriteRef_ = sprite_ ? sprite_->name : "";
  SetAllDirty();
}

// LoadSprite runs before anything is changed, so if it throws, the image keeps its old sprite and
// reference. The reference is stored last because the other overload sets it to the sprite's name.
void Image::SetSprite(const std::string& reference) {
  if (reference.empty()) {
    SetSprite(std::shared_ptr<Sprite>());
    return;
  }
  SetSprite(LoadSprite(reference));
  spriteRef_ = reference;
}

// These values affect only the mesh, not the preferred size, so the setters mark just the
// vertices.
#define STRIDEON_IMAGE_SETTER(Name, member, Type)  \
  void Image::Set##Name(Type v) {                  \
    if (v == member) return;                       \
    member = v;                                    \
    SetVerticesDirty();                            \
  }
STRIDEON_IMAGE_SETTER(FillMethod, fillMethod_, FillMethod)
STRIDEON_IMAGE_SETTER(FillOrigin, fillOrigin_, int)
STRIDEON_IMAGE_SETTER(FillClockwise, fillClockwise_, bool)
STRIDEON_IMAGE_SETTER(FillCenter, fillCenter_, bool)
STRIDEON_IMAGE_SETTER(PreserveAspect, preserveAspect_, bool)
#undef STRIDEON_IMAGE_SETTER

void Image::SetType(ImageType t) {
  if (t == type_) return;
  type_ = t;
  SetAllDirty();
}

void Image::SetFillAmount(float a) {
  a = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 0.0f;
  if (a == fillAmount_) return;
  fillAmount_ = a;
  SetVerticesDirty();
}

void Image::SetPixelsPerUnitMultiplier(float m) {
  // Sliced divides the borders by this factor, so zero, negative and non-finite input becomes
  // 0.01.
  m = std::isfinite(m) && m > 0.01f ? m : 0.01f;
  if (m == ppuMultiplier_) return;
  ppuMultiplier_ = m;
  SetVerticesDirty();
}

const Texture* Image::MainTexture() const { return sprite_ ? sprite_->texture.get() : nullptr; }

// At 100 pixels per unit the sprite's size is taken as it is; a width of 64 at 50 gives 128.
// Without a sprite this reports a real 0, not the negative value that means no opinion.
float Image::PreferredWidth() const { return sprite_ ? sprite_->Size().x * 100.0f / sprite_->pixelsPerUnit : 0; }
float Image::PreferredHeight() const { return sprite_ ? sprite_->Size().y * 100.0f / sprite_->pixelsPerUnit : 0; }

void Image::OnPopulateMesh(VertexHelper& vh) {
  const Rect r = GetRectTransform().GetRect();
  // Written as a negated comparison so that NaN is rejected too.
  if (!(r.width > 0) || !(r.height > 0) || !std::isfinite(r.width) || !std::isfinite(r.height)) return;
  const Color32 c = Color32::From(Color());
  switch (type_) {
    case ImageType::Simple: Simple(vh, preserveAspect_ ? Fitted(r) : r, c); return;
    case ImageType::Sliced:
      if (sprite_ && sprite_->HasBorder()) Sliced(vh, r, c);
      else Simple(vh, r, c);
      return;
    case ImageType::Filled: Filled(vh, preserveAspect_ ? Fitted(r) : r, c); return;
  }
}

Rect Image::Fitted(Rect r) const {
  if (!sprite_ || sprite_->Size().x <= 0 || sprite_->Size().y <= 0) return r;
  const float aspect = sprite_->Size().x / sprite_->Size().y;
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    // Splitting the leftover by the pivot keeps the pivot point in place. A square sprite in a 200
    // by 100 rectangle with pivot 0.5 becomes 100 wide and moves right by 50.
    r.x += (r.width - w) * GetRectTransform().Pivot().x;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * GetRectTransform().Pivot().y;
    r.height = h;
  }
  return r;
}

void Image::Simple(VertexHelper& vh, Rect r, Color32 c) const {
  const Vec2 uvMin = sprite_ ? sprite_->UvMin() : Vec2(0), uvMax = sprite_ ? sprite_->UvMax() : Vec2(1);
  AddQuad(vh, r.Min(), r.Max(), uvMin, uvMax, c);
}

void Image::Sliced(VertexHelper& vh, Rect r, Color32 c) const {
  const Sprite& s = *sprite_;
  const float ppu = s.pixelsPerUnit / 100.0f * ppuMultiplier_;
  Vec4 b = s.border / ppu;  // left, bottom, right, top in rectangle units
  // Borders that do not fit shrink in proportion.
  if (b.x + b.z > r.width && b.x + b.z > 0) {
    // Left 30 and right 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column has no width.
    const float k = r.width / (b.x + b.z);
    b.x *= k;
    b.z *= k;
  }
  if (b.y + b.w > r.height && b.y + b.w > 0) {
    const float k = r.height / (b.y + b.w);
    b.y *= k;
    b.w *= k;
  }
  const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  const Vec2 o0 = s.UvMin(), o1 = s.UvMax();
  const float tw = s.texture ? float(s.texture->Width()) : 1.0f, th = s.texture ? float(s.texture->Height()) : 1.0f;
  // Texture cuts use the sprite's unshrunk border, so a shrunken corner still shows its whole part
  // of the picture.
  const float us[4] = {o0.x, (s.rect.x + s.border.x) / tw, (s.rect.x + s.rect.z - s.border.z) / tw, o1.x};
  const float vs[4] = {o0.y, (s.rect.y + s.border.y) / th, (s.rect.y + s.rect.w - s.border.w) / th, o1.y};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      if (i == 1 && j == 1 && !fillCenter_) continue;
      // Drops cells without area, such as those of a missing border or a squeezed-out middle.
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      AddQuad(vh, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
    }
}

void Image::Filled(VertexHelper& vh, Rect r, Color32 c) const {
  if (fillAmount_ <= 0) return;
  Vec2 uvMin = sprite_ ? sprite_->UvMin() : Vec2(0), uvMax = sprite_ ? sprite_->UvMax() : Vec2(1);
  Vec2 mn = r.Min(), mx = r.Max();
  const float a = fillAmount_;
  if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
    const int axis = fillMethod_ == FillMethod::Horizontal ? 0 : 1;
    // An even origin keeps the low edge and an odd one the high edge. Trimming the texture range
    // equally crops the picture instead of squashing it: 0.25 from the right of 0..200 covers
    // 150..200 with the last quarter of the texture.
    if (fillOrigin_ % 2 == 0) {
      mx[axis] = mn[axis] + (mx[axis] - mn[axis]) * a;
      uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * a;
    } else {
      mn[axis] = mx[axis] - (mx[axis] - mn[axis]) * a;
      uvMin[axis] = uvMax[axis] - (uvMax[axis] - uvMin[axis]) * a;
    }
    AddQuad(vh, mn, mx, uvMin, uvMax, c);
    return;
  }
  // Radial: a fan from the centre over the part of the rectangle (taken as the
  // square -1..1) swept from the origin's direction by the amount of a turn.
  static const Vec2 kOrigins[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  // The double remainder brings negative origins into 0..3, so -1 becomes 3.
  const Vec2 d0 = kOrigins[((fillOrigin_ % 4) + 4) % 4];
  const float twoPi = 6.28318530718f;
  const float start = std::atan2(d0.y, d0.x);
  const float total = a * twoPi;
  // Angle from the origin to p in the fill direction, wrapped to zero or more so that it can be
  // compared with total.
  auto sweepOf = [&](Vec2 p) {
    float s = fillClockwise_ ? start - std::atan2(p.y, p.x) : std::atan2(p.y, p.x) - start;
    s = std::fmod(s, twoPi);
    if (s < 0) s += twoPi;
    return s;
  };
  auto pointAt = [&](float s) {
    const float th = fillClockwise_ ? start - s : start + s;
    const Vec2 d(std::cos(th), std::sin(th));
    // Dividing by the larger component pushes the unit direction out to the edge of the square.
    return d / std::max(std::abs(d.x), std::abs(d.y));
  };
  std::vector<std::pair<float, Vec2>> rim{{0.0f, pointAt(0)}};
  for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, 1), Vec2(1, -1)}) {
    const float s = sweepOf(corner);
    // The bounds are strict because the start and end points are added separately. From the
    // bottom, clockwise, an amount of 0.25 gives (0, -1), the corner (-1, -1) and (-1, 0), hence
    // two triangles.
    if (s > 0 && s < total) rim.push_back({s, corner});
  }
  rim.push_back({total, pointAt(total)});
  // Corners are tested in a fixed order, whatever the origin and direction, but the fan needs
  // neighbours in sweep order.
  std::sort(rim.begin(), rim.end(), [](auto& x, auto& y) { return x.first < y.first; });
  auto vert = [&](Vec2 n) {
    const Vec2 t = (n + Vec2(1)) * 0.5f;  // 0..1 across the rectangle
    UIVertex v;
    v.position = Vec3(mn + (mx - mn) * t, 0);
    v.uv0 = uvMin + (uvMax - uvMin) * t;
    v.color = c;
    return v;
  };
  // Indices count from the vertices already in the helper, so the centre's index must be taken
  // before it is added.
  const uint32_t centre = static_cast<uint32_t>(vh.CurrentVertCount());
  vh.AddVert(vert({0, 0}));
  for (auto& [s, p] : rim) vh.AddVert(vert(p));
  for (uint32_t i = 0; i + 1 < rim.size(); ++i) vh.AddTriangle(centre, centre + 1 + i, centre + 2 + i);
}

}  // namespace engine::ui
