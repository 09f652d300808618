/*
 * Flattens the active objects under a canvas into a list of draw and mask items, depth first,
 * parents before children. WalkAllCanvases queues the live root canvases and Build walks each one;
 * overriding canvases met on the way join the same queue and get walks of their own. The finished
 * walks are then put in sorting order.
 */
#include "engine/ui/CanvasWalk.h"

#include <algorithm>

#include "engine/core/ScratchVectors.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"

namespace engine::ui {
namespace {

// Passed by value down the tree, so what one object changes reaches its descendants but not its
// siblings. Rect masks narrow both clips; a stencil mask narrows only hitClip.
struct State {
  float alpha = 1;
  bool clipped = false;
  Rect clip;
  bool hitClipped = false;
  Rect hitClip;
  int stencil = 0;
  bool blocks = true;
};

// Disjoint rectangles give a zero size, not a negative one: {0,0,10,10} and {20,0,5,5} give
// {20,0,0,5}.
Rect Intersect(const Rect& a, const Rect& b) {
  const Vec2 mn = glm::max(a.Min(), b.Min()), mx = glm::min(a.Max(), b.Max());
  return {mn.x, mn.y, std::max(0.0f, mx.x - mn.x), std::max(0.0f, mx.y - mn.y)};
}

// A local rectangle's bounds in canvas space.
Rect Bounds(const Mat4& toCanvas, const Rect& r) {
  Vec2 mn(INFINITY), mx(-INFINITY);
  // All four corners are needed, since after a rotation any of them can be the extreme one.
  for (Vec2 p : {r.Min(), r.Max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
    const Vec2 q(toCanvas * Vec4(p, 0, 1));
    mn = glm::min(mn, q);
    mx = glm::max(mx, q);
  }
  return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

struct Walker {
  CanvasWalk& walk;
  std::vector<Canvas*>& nested;
  Mat4 canvasFromWorld;

  void Visit(Transform& t, State s, bool top) {
    GameObject& go = t.GetGameObject();
    // Children are reached only through active parents: their own switch is enough.
    if (top ? !go.ActiveInHierarchy() : !go.ActiveSelf()) return;
    Graphic* graphic = nullptr;
    Mask* mask = nullptr;
    bool rectMask = false;
    for (auto& c : go.Components()) {
      Component* comp = c.get();
      if (comp == &t || !comp->IsActiveAndEnabled()) continue;  // the transform is none of these
      // Graphics first: most components met here are one (none of these kinds is another).
      if (auto* gr = dynamic_cast<Graphic*>(comp)) {
        if (!graphic) graphic = gr;
      } else if (auto* cv = dynamic_cast<Canvas*>(comp)) {
        // The walk's own canvas is exempt, or it would queue itself again without end. Returning
        // leaves the whole subtree to the later walk; no item has been added for this object yet.
        if (!top && cv->OverrideSorting) {
          nested.push_back(cv);
          return;
        }
      } else if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
        // Alphas multiply: 0.5 inside 0.5 gives 0.25, while a group that ignores its parents
        // restarts at its own 0.5.
        s.alpha = g->IgnoreParentGroups ? g->Alpha() : s.alpha * g->Alpha();
        if (!g->BlocksRaycasts) s.blocks = false;
        else if (g->IgnoreParentGroups) s.blocks = true;
      } else if (auto* m = dynamic_cast<Mask*>(comp)) {
        mask = m;
      } else if (dynamic_cast<RectMask2D*>(comp)) {
        rectMask = true;
      }
    }
    auto* rt = dynamic_cast<RectTransform*>(&t);
    Mat4 toCanvas(1);
    if (rt && (graphic || rectMask || mask)) toCanvas = canvasFromWorld * t.LocalToWorldMatrix();
    if (rt && rectMask) {
      // Done before the items are made, so the object's own graphic is clipped too.
      const Rect r = Bounds(toCanvas, rt->GetRect());
      s.clip = s.clipped ? Intersect(s.clip, r) : r;
      s.clipped = true;
      s.hitClip = s.hitClipped ? Intersect(s.hitClip, r) : r;
      s.hitClipped = true;
    }
    auto item = [&](WalkItem::Kind kind, int depth, bool colorWrite) {
      WalkItem w;
      w.kind = kind;
      w.graphic = graphic;
      w.toCanvas = toCanvas;
      w.alpha = s.alpha;
      w.clipped = s.clipped;
      w.clip = s.clip;
      w.hitClipped = s.hitClipped;
      w.hitClip = s.hitClip;
      w.stencilDepth = depth;
      w.colorWrite = colorWrite;
      w.blocksRaycasts = s.blocks;
      walk.items.push_back(w);
    };
    const bool masking = rt && mask && graphic;
    if (masking) {
      // Push, directly masked draws and pop carry the same depth: 1 for an outermost mask, 2 for
      // one inside it.
      item(WalkItem::Kind::MaskPush, s.stencil + 1, mask->ShowMaskGraphic);
      // Masked content: inside the stencil, and hit only inside the mask's rectangle.
      s.stencil += 1;
      const Rect r = Bounds(toCanvas, rt->GetRect());
      s.hitClip = s.hitClipped ? Intersect(s.hitClip, r) : r;
      s.hitClipped = true;
    } else if (graphic && rt) {
      item(WalkItem::Kind::Draw, s.stencil, true);
    }
    for (Transform* ch : t.Children()) Visit(*ch, s, false);
    if (masking) item(WalkItem::Kind::MaskPop, s.stencil, false);
  }
};

}  // namespace

void CanvasWalk::Build(Canvas& c, std::vector<Canvas*>& nestedOut) {
  canvas = &c;
  items.clear();
  RectTransform& root = c.GetRectTransform();
  Canvas* rootCanvas = c.RootCanvas();
  // Items are placed in the root canvas's local space, even when a nested canvas is walked.
  Walker w{*this, nestedOut, rootCanvas->GetTransform().WorldToLocalMatrix()};
  State s;
  // A nested canvas starts from what the groups and masks above it make of it.
  if (&c != rootCanvas) {
    // Only alpha and raycast blocking are taken over; clips and stencil depth start empty.
    s.alpha = CanvasGroup::AlphaOf(*root.Parent());
    s.blocks = CanvasGroup::BlocksRaycastsOf(*root.Parent());
  }
  w.Visit(root, s, true);
}

std::vector<CanvasWalk> WalkAllCanvases() {
  std::vector<CanvasWalk> out;
  WalkAllCanvases(out);
  return out;
}

void WalkAllCanvases(std::vector<CanvasWalk>& out) {
  static ScratchVectors<Canvas*> pool;
  ScratchVectors<Canvas*>::Loan todo(pool);
  for (Canvas* c : Canvas::All())
    if (c->Alive() && c->IsRootCanvas()) todo->push_back(c);
  size_t count = 0;
  for (size_t i = 0; i < todo->size(); ++i, ++count) {
    if (count == out.size()) out.emplace_back();
    out[count].Build(*(*todo)[i], *todo);
  }
  out.resize(count);
  // A stable insertion sort: few canvases, and moving a walk moves its item list
  // without copying it (a merge sort would take a buffer each frame).
  for (size_t i = 1; i < out.size(); ++i) {
    const int order = out[i].canvas->EffectiveSortingOrder();
    size_t j = i;
    while (j > 0 && out[j - 1].canvas->EffectiveSortingOrder() > order) --j;
    // With orders 0, 2, 5, 1 and i = 3, j stops at 1 and the rotation gives 0, 1, 2, 5. Equal
    // orders are not passed, which keeps ties in queue order.
    if (j != i) std::rotate(out.begin() + j, out.begin() + i, out.begin() + i + 1);
  }
}

}  // namespace engine::ui
