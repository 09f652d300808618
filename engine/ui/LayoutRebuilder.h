#pragma once
// Pending layout work: a change marks the outermost layout above the object;
// the pending roots are rebuilt before the canvas draws or takes pointers.
#include "engine/ui/Layout.h"

namespace engine::ui {

class LayoutRebuilder {
 public:
  // The object's layout (its group, the groups above it, its fitters) is stale.
  static void MarkLayoutForRebuild(RectTransform& rt);
  // The sizes the object's elements report may have changed (a label's text).
  // Before the next rebuild they are measured again; only if they differ is the
  // layout above rebuilt, and only up to a group that does not size or place
  // its children by their sizes.
  static void MarkLayoutElementChanged(RectTransform& rt);
  // Rebuilds the layout under `rt` now.
  static void ForceRebuildLayoutImmediate(RectTransform& rt);
  static void RebuildPending();
  static bool HasPending();
};

}  // namespace engine::ui
