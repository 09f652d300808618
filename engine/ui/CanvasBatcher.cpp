/*
 * Turns a canvas walk into vertices, indices and batches in three stages. Each graphic's mesh is
 * converted to canvas space, tinted, faded and, where needed, cut by ClipTriangle; its triangles
 * are then recorded as pieces, one for each texture range, with their bounds and kind. OrderPieces
 * settles the drawing order from those bounds, and last the indices are copied out in that order
 * while the file-level Append merges neighbours into batches. Pieces refer to index ranges, so the
 * indices must not move until the order is known.
 */
#include "engine/ui/CanvasBatcher.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/ui/BatchOrder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {
namespace {

struct Fv {  // a vertex with float colour, for cutting
  Vec3 p;
  Vec4 c;
  Vec2 uv;
};

Fv Lerp(const Fv& a, const Fv& b, float t) { return {a.p + (b.p - a.p) * t, a.c + (b.c - a.c) * t, a.uv + (b.uv - a.uv) * t}; }

// Colours stay floats on the 0 to 255 scale through all the cuts and are rounded once, here, so
// rounding errors don't add up. `source` is not carried by Fv; the caller sets it again.
UiVertex ToUi(const Fv& f) {
  UiVertex v;
  v.position = f.p;
  for (int i = 0; i < 4; ++i) v.color[i] = static_cast<uint8_t>(std::nearbyint(std::clamp(f.c[i], 0.0f, 255.0f)));
  v.uv = f.uv;
  return v;
}

Fv ToF(const UiVertex& v) { return {v.position, Vec4(v.color[0], v.color[1], v.color[2], v.color[3]), v.uv}; }

// Adds indices [first, first + count) drawn with `key`'s state, sampling `texture`
// as `source`, to the last batch when it can take them, else as a batch of their own.
void Append(UiDrawList& list, const UiBatch& key, UiSource source, const Texture* texture, uint32_t first,
            uint32_t count) {
  if (!list.batches.empty()) {
    UiBatch& last = list.batches.back();
    // A batch has one slot for a picture and one for a glyph page, and a plain piece needs
    // neither. With equal state, a plain panel, picture A and a label on page G fit in one batch;
    // picture B then finds the slot taken and starts another.
    const Texture** slot = source == UiSource::Picture ? &last.texture
                           : source == UiSource::Glyphs ? &last.glyphs
                                                        : nullptr;
    // Only ordinary draws merge, so each mask shape stays a batch of its own. The indices must
    // also follow on directly, since a batch is a single index range.
    if (last.material == key.material && last.stencilRef == key.stencilRef && last.stencil == key.stencil &&
        last.colorWrite == key.colorWrite && key.stencil == UiStencil::Test &&
        last.firstIndex + last.indexCount == first && (!slot || !*slot || *slot == texture)) {
      if (slot) *slot = texture;
      last.indexCount += count;
      return;
    }
  }
  UiBatch b = key;
  b.texture = source == UiSource::Picture ? texture : nullptr;
  b.glyphs = source == UiSource::Glyphs ? texture : nullptr;
  b.firstIndex = first;
  b.indexCount = count;
  list.batches.push_back(b);
}

// A graphic's triangles sharing one texture, before the list's order is settled.
struct Piece {
  UiBatch key;
  UiSource source = UiSource::Plain;
  const Texture* texture = nullptr;
  uint32_t firstIndex = 0, count = 0;
};

// The pieces of the canvas being batched, and their order (kept for their storage).
struct Pieces {
  std::vector<Piece> pieces;
  std::vector<BatchPiece> shapes;
  std::vector<uint32_t> order, indices;
  std::vector<Piece> kinds;  // one of each kind seen
};

void AddPiece(Pieces& out, const UiDrawList& list, const UiBatch& key, UiSource source, const Texture* texture,
              uint32_t first, uint32_t count) {
  Piece p{key, source, texture, first, count};
  BatchPiece shape;
  // Pieces that write the stencil or leave colour unwritten pin the order: nothing may be moved
  // across them.
  shape.barrier = key.stencil != UiStencil::Test || !key.colorWrite;
  // The kind is the position in `kinds` of the first piece with the same state, source and
  // texture, so kinds are numbered in order of first appearance, and that number decides between
  // pieces on the same level.
  uint32_t kind = 0;
  for (; kind < out.kinds.size(); ++kind) {
    const Piece& k = out.kinds[kind];
    if (k.key.material == key.material && k.key.stencilRef == key.stencilRef && k.key.stencil == key.stencil &&
        k.key.colorWrite == key.colorWrite && k.source == source && k.texture == texture)
      break;
  }
  if (kind == out.kinds.size()) out.kinds.push_back(p);
  shape.kind = kind;
  shape.min = Vec2(list.vertices[list.indices[first]].position);
  shape.max = shape.min;
  for (uint32_t i = first; i < first + count; ++i) {
    const Vec2 v(list.vertices[list.indices[i]].position);
    shape.min = glm::min(shape.min, v);
    shape.max = glm::max(shape.max, v);
  }
  out.pieces.push_back(p);
  out.shapes.push_back(shape);
}

}  // namespace

// Three cases: a triangle wholly outside adds nothing, one wholly inside is copied as it is, and
// one that crosses the border is cut by each edge of the rectangle in turn.
void ClipTriangle(const UiVertex (&tri)[3], const Rect& clip, std::vector<UiVertex>& out,
                  std::vector<uint32_t>& indices) {
  Vec2 mn(tri[0].position), mx(tri[0].position);
  for (const auto& v : tri) {
    mn = glm::min(mn, Vec2(v.position));
    mx = glm::max(mx, Vec2(v.position));
  }
  // Touching the border from outside counts as outside, as no area would be left.
  if (mx.x <= clip.x || mx.y <= clip.y || mn.x >= clip.x + clip.width || mn.y >= clip.y + clip.height) return;
  const uint32_t base = static_cast<uint32_t>(out.size());
  if (mn.x >= clip.x && mn.y >= clip.y && mx.x <= clip.x + clip.width && mx.y <= clip.y + clip.height) {
    for (const auto& v : tri) out.push_back(v);
    indices.insert(indices.end(), {base, base + 1, base + 2});
    return;
  }
  std::vector<Fv> poly{ToF(tri[0]), ToF(tri[1]), ToF(tri[2])}, next;
  // Each edge of the rectangle: axis, limit, keep below (false: keep above).
  const struct {
    int axis;
    float limit;
    bool below;
  } edges[4] = {{0, clip.x, false}, {0, clip.x + clip.width, true}, {1, clip.y, false}, {1, clip.y + clip.height, true}};
  for (const auto& e : edges) {
    next.clear();
    auto inside = [&](const Fv& v) { return e.below ? v.p[e.axis] <= e.limit : v.p[e.axis] >= e.limit; };
    for (size_t i = 0; i < poly.size(); ++i) {
      const Fv& a = poly[i];
      const Fv& b = poly[(i + 1) % poly.size()];
      const bool ia = inside(a), ib = inside(b);
      if (ia) next.push_back(a);
      if (ia != ib) {
        // One end is inside and the other is not, so they differ on this axis and the divisor is
        // not zero. From x = 0 to x = 10 with the limit at 4, t is 0.4, and colour and uv are
        // blended by the same share.
        const float t = (e.limit - a.p[e.axis]) / (b.p[e.axis] - a.p[e.axis]);
        next.push_back(Lerp(a, b, t));
      }
    }
    poly.swap(next);
    // Nothing has been appended yet, so a triangle cut away entirely leaves both outputs
    // untouched.
    if (poly.size() < 3) return;
  }
  for (const Fv& f : poly) {
    out.push_back(ToUi(f));
    out.back().source = tri[0].source;
  }
  // Cutting a triangle by straight edges leaves a convex polygon, so a fan from its first corner
  // covers it. Five corners give (0, 1, 2), (0, 2, 3) and (0, 3, 4), each offset by `base`.
  for (uint32_t i = 1; i + 1 < poly.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

UiDrawList BatchCanvas(const CanvasWalk& walk) {
  UiDrawList list;
  BatchCanvas(walk, list);
  return list;
}

void BatchCanvas(const CanvasWalk& walk, UiDrawList& list) {
  list.space = UiSpace::Overlay;
  list.cameraId = 0;
  list.vertices.clear();
  list.indices.clear();
  list.batches.clear();
  Canvas& canvas = *walk.canvas;
  Canvas* root = canvas.RootCanvas();
  switch (canvas.EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: list.space = UiSpace::Overlay; break;
    case RenderMode::ScreenSpaceCamera:
      list.space = UiSpace::Camera;
      list.cameraId = root->WorldCamera ? root->WorldCamera->InstanceId() : 0;
      break;
    case RenderMode::WorldSpace: list.space = UiSpace::World; break;
  }
  list.sortingOrder = canvas.EffectiveSortingOrder();
  list.model = root->GetTransform().LocalToWorldMatrix();
  // One set per thread, so calls on different threads don't share it; it must be emptied on each
  // call.
  static thread_local Pieces pieces;
  pieces.pieces.clear();
  pieces.shapes.clear();
  pieces.kinds.clear();
  // Hides the file-level Append inside this function: calls in the loop below only record pieces.
  // Merging waits until the order is settled, where the outer function is called by its qualified
  // name.
  auto Append = [&](UiDrawList& l, const UiBatch& key, UiSource source, const Texture* texture, uint32_t first,
                    uint32_t count) { AddPiece(pieces, l, key, source, texture, first, count); };
  for (const WalkItem& item : walk.items) {
    Graphic* g = item.graphic;
    if (!g->HasPicture()) continue;
    const VertexHelper& mesh = g->Mesh();
    if (mesh.Indices().empty()) continue;
    const auto* ranges = g->TextureRanges();
    // Labels sample their glyph pages; other graphics their texture, or none.
    const bool glyphs = ranges && !ranges->empty();
    const UiSource source = glyphs ? UiSource::Glyphs : g->MainTexture() ? UiSource::Picture : UiSource::Plain;
    UiBatch key;
    key.material = g->GetMaterial().get();
    key.stencilRef = item.stencilDepth;
    key.stencil = item.kind == WalkItem::Kind::Draw ? UiStencil::Test
                  : item.kind == WalkItem::Kind::MaskPush ? UiStencil::Push
                                                          : UiStencil::Pop;
    key.colorWrite = item.colorWrite;
    const uint32_t firstIndex = static_cast<uint32_t>(list.indices.size());
    const float alpha = std::clamp(item.alpha, 0.0f, 1.0f);
    const Vec4 tint = glm::clamp(g->Tint(), Vec4(0), Vec4(1));
    const bool tinted = tint != Vec4(1);
    // Mask shapes are never cut by a clip: what they hide must stay hidden.
    const bool cut = item.clipped && item.kind == WalkItem::Kind::Draw;
    const auto& verts = mesh.Vertices();
    auto convert = [&](const UIVertex& v) {
      UiVertex o;
      // The clip rectangle is compared with these converted positions, so conversion comes before
      // cutting.
      o.position = Vec3(item.toCanvas * Vec4(v.position, 1));
      if (tinted) {
        const Color32 c = Color32::From(v.color.ToVec4() * tint);
        o.color[0] = c.r;
        o.color[1] = c.g;
        o.color[2] = c.b;
        o.color[3] = c.a;
      } else {
        o.color[0] = v.color.r;
        o.color[1] = v.color.g;
        o.color[2] = v.color.b;
        o.color[3] = v.color.a;
      }
      // Group alpha applies after the tint and to the alpha channel alone: 200 at alpha 0.5
      // becomes 100.
      if (alpha < 1) o.color[3] = static_cast<uint8_t>(std::nearbyint(o.color[3] * alpha));
      o.uv = v.uv0;
      o.source = source;
      return o;
    };
    if (!cut) {
      const uint32_t base = static_cast<uint32_t>(list.vertices.size());
      for (const auto& v : verts) list.vertices.push_back(convert(v));
      for (uint32_t i : mesh.Indices())
        if (i < verts.size()) list.indices.push_back(base + i);
    } else {
      const auto& idx = mesh.Indices();
      for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        // A triangle with an index past the vertices is skipped whole, so the remaining ones stay
        // in threes.
        if (idx[i] >= verts.size() || idx[i + 1] >= verts.size() || idx[i + 2] >= verts.size()) continue;
        const UiVertex tri[3] = {convert(verts[idx[i]]), convert(verts[idx[i + 1]]), convert(verts[idx[i + 2]])};
        ClipTriangle(tri, item.clip, list.vertices, list.indices);
      }
    }
    const uint32_t count = static_cast<uint32_t>(list.indices.size()) - firstIndex;
    if (count == 0) continue;
    if (glyphs && !cut) {
      uint32_t sum = 0;
      for (const auto& r : *ranges) sum += r.indexCount;
      // The ranges are used only when their counts add up to the whole mesh. Otherwise the mesh
      // goes out below as one piece with the first range's texture.
      if (sum == mesh.Indices().size()) {
        for (const auto& r : *ranges) Append(list, key, source, r.texture, firstIndex + r.firstIndex, r.indexCount);
        continue;
      }
    } else if (glyphs) {
      // Cut text: the pieces keep their order, one texture range after another.
      bool one = true;
      for (const auto& r : *ranges) one = one && r.texture == ranges->front().texture;
      if (!one) {
        // Cutting renumbers the triangles: redo it range by range.
        list.indices.resize(firstIndex);
        const auto& idx = mesh.Indices();
        for (const auto& r : *ranges) {
          const uint32_t start = static_cast<uint32_t>(list.indices.size());
          for (uint32_t i = r.firstIndex; i + 2 < r.firstIndex + r.indexCount + 0 && i + 2 < idx.size(); i += 3) {
            if (idx[i] >= verts.size() || idx[i + 1] >= verts.size() || idx[i + 2] >= verts.size()) continue;
            const UiVertex tri[3] = {convert(verts[idx[i]]), convert(verts[idx[i + 1]]), convert(verts[idx[i + 2]])};
            ClipTriangle(tri, item.clip, list.vertices, list.indices);
          }
          const uint32_t n = static_cast<uint32_t>(list.indices.size()) - start;
          // A range cut away entirely leaves no piece.
          if (n > 0) Append(list, key, source, r.texture, start, n);
        }
        continue;
      }
    }
    Append(list, key, source, glyphs ? ranges->front().texture : g->MainTexture(), firstIndex, count);
  }
  // The pieces in the order that draws the same picture in the fewest batches.
  OrderPieces(pieces.shapes, pieces.order);
  // Pieces still point into the indices as the walk laid them out, so that array is kept aside and
  // the list's is filled anew in drawing order. Pieces of 6 indices drawn in the order 0, 2, 1 are
  // read from 0, 12 and 6 and land at 0, 6 and 12. This makes neighbours contiguous, which Append
  // needs to merge them; the vertices stay in place.
  pieces.indices.swap(list.indices);
  list.indices.clear();
  list.indices.reserve(pieces.indices.size());
  for (uint32_t i : pieces.order) {
    const Piece& p = pieces.pieces[i];
    const uint32_t first = static_cast<uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), pieces.indices.begin() + p.firstIndex,
                        pieces.indices.begin() + p.firstIndex + p.count);
    engine::ui::Append(list, p.key, p.source, p.texture, first, p.count);
  }
}

}  // namespace engine::ui
