/*
 * Turns one edge or corner handle of a window into a resize cursor and resize calls. Start picks
 * the picture for the handle's kind and loads it into cursor_, which the enter, leave and disable
 * handlers then share, with showing_ recording that this handle put it up. Drags take a separate
 * path: each one goes straight to the window's dragger, whether or not a picture was loaded.
 */
#include "game/ui/windows/WindowBorder.h"

#include "engine/core/Log.h"
#include "engine/platform/Cursor.h"
#include "engine/render/RenderAssets.h"
#include "game/ui/windows/UIWindowDragger.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::WindowBorder, "WindowBorder");

namespace Varnholt::Strideon::UI {

void WindowBorder::Visit(engine::FieldVisitor& v) {
  v.Field("border", border);
  v.Field("window", window);
  v.Field("cursorNS", cursorNS);
  v.Field("cursorEW", cursorEW);
  v.Field("cursorNESW", cursorNESW);
  v.Field("cursorNWSE", cursorNWSE);
  v.Field("cursorOffset", cursorOffset);
}

void WindowBorder::Start() {
  // Stays null for a value outside the eight kinds, which then ends below like an empty path: no
  // cursor.
  const std::string* path = nullptr;
  switch (border) {
    case BorderKind::top:
    case BorderKind::bottom: path = &cursorNS; break;
    case BorderKind::left:
    case BorderKind::right: path = &cursorEW; break;
    // Opposite corners lie on the same diagonal, so each diagonal picture serves two kinds.
    case BorderKind::topLeft:
    case BorderKind::bottomRight: path = &cursorNWSE; break;
    case BorderKind::topRight:
    case BorderKind::bottomLeft: path = &cursorNESW; break;
  }
  // Cleared first so that an empty path or a failed load leaves no earlier picture behind; a null
  // cursor_ makes enter and leave do nothing.
  cursor_.reset();
  if (!path || path->empty()) return;
  try {
    cursor_ = std::dynamic_pointer_cast<const engine::Texture2D>(engine::RenderAssets::GetTexture(*path));
  } catch (const std::exception& e) {
    engine::Log::Warning(GetGameObject().Name() + ": cursor '" + *path + "' cannot be read: " + e.what());
  }
}

void WindowBorder::OnPointerEnter(engine::PointerEventData&) {
  if (!cursor_) return;
  engine::Cursor::SetCursor(cursor_, cursorOffset, engine::CursorMode::Auto);
  showing_ = true;
}

void WindowBorder::OnPointerExit(engine::PointerEventData&) {
  if (!cursor_) return;
  engine::Cursor::SetDefault();
  showing_ = false;
}

void WindowBorder::OnDisable() {
  // A handle that goes away under the pointer (its window closed) gets no leave.
  if (showing_ && engine::Cursor::Current().texture == cursor_) engine::Cursor::SetDefault();
  showing_ = false;
}

void WindowBorder::OnBeginDrag(engine::PointerEventData&) {
  if (auto* w = window.Get()) w->UpdateSize();
}

void WindowBorder::OnDrag(engine::PointerEventData& e) {
  // The reference is looked up at each event, and a drag without a dragger is dropped.
  UIWindowDragger* w = window.Get();
  if (!w) return;
  // An edge passes on only the movement across it, so sliding along it resizes nothing: a delta of
  // (5, 3) on the right edge gives 5. Corners hand over both axes.
  switch (border) {
    case BorderKind::top: w->OnTopResize(e.delta.y, e); break;
    case BorderKind::bottom: w->OnBottomResize(e.delta.y, e); break;
    case BorderKind::left: w->OnLeftResize(e.delta.x, e); break;
    case BorderKind::right: w->OnRightResize(e.delta.x, e); break;
    case BorderKind::topLeft: w->OnTopLeftResize(e.delta, e); break;
    case BorderKind::topRight: w->OnTopRightResize(e.delta, e); break;
    case BorderKind::bottomLeft: w->OnBottomLeftResize(e.delta, e); break;
    case BorderKind::bottomRight: w->OnBottomRightResize(e.delta, e); break;
  }
}

}  // namespace Varnholt::Strideon::UI
