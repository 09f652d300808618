#include "engine/platform/Cursor.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

struct Kept {
  std::weak_ptr<const Texture2D> texture;
  const Texture2D* key = nullptr;
  Vec2 hotspot{0};
  SDL_Cursor* cursor = nullptr;
};

struct State {
  CursorRequest current;
  int requests = 0;
  std::vector<Kept> kept;
  bool warned = false;
};

// Never destroyed: a window closed while the program exits still resets it.
State& S() {
  static State* s = new State;
  return *s;
}

bool VideoUp() { return !Runtime::Headless() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void FreeKept(Kept& k) {
  if (k.cursor && SDL_WasInit(SDL_INIT_VIDEO)) SDL_FreeCursor(k.cursor);
  k.cursor = nullptr;
}

// The SDL cursor of a picture and hot spot, made on first use; null when SDL refuses it.
SDL_Cursor* CursorFor(const std::shared_ptr<const Texture2D>& texture, Vec2 hotspot) {
  State& s = S();
  // Drop cursors whose picture is gone (its address may be reused by another).
  for (auto it = s.kept.begin(); it != s.kept.end();) {
    if (it->texture.expired()) {
      FreeKept(*it);
      it = s.kept.erase(it);
    } else {
      ++it;
    }
  }
  for (const Kept& k : s.kept)
    if (k.key == texture.get() && k.hotspot == hotspot) return k.cursor;
  const Image& img = texture->GetImage();
  SDL_Cursor* cursor = nullptr;
  if (!img.Empty()) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.Data()), img.Width(),
                                                              img.Height(), 32, img.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface) {
      cursor = SDL_CreateColorCursor(surface, static_cast<int>(hotspot.x), static_cast<int>(hotspot.y));
      SDL_FreeSurface(surface);
    }
  }
  if (!cursor && !s.warned) {
    s.warned = true;
    Log::Warning("cursor '" + texture->name + "' cannot be shown: " + SDL_GetError());
  }
  // A refusal is kept too, so that it is not retried on every hover.
  s.kept.push_back({texture, texture.get(), hotspot, cursor});
  return cursor;
}

}  // namespace

void Cursor::SetCursor(std::shared_ptr<const Texture2D> texture, Vec2 hotspot, CursorMode mode) {
  State& s = S();
  if (texture) {
    const Vec2 limit(std::max(texture->Width() - 1, 0), std::max(texture->Height() - 1, 0));
    hotspot = glm::clamp(glm::floor(hotspot), Vec2(0), limit);
  } else {
    hotspot = Vec2(0);
  }
  s.current = {texture, hotspot, mode};
  ++s.requests;
  if (!VideoUp()) return;
  SDL_Cursor* cursor = texture ? CursorFor(texture, hotspot) : nullptr;
  SDL_SetCursor(cursor ? cursor : SDL_GetDefaultCursor());
}

const CursorRequest& Cursor::Current() { return S().current; }
int Cursor::RequestCount() { return S().requests; }
int Cursor::CachedCount() {
  int n = 0;
  for (const Kept& k : S().kept) n += k.cursor != nullptr;
  return n;
}

void Cursor::Reset() {
  State& s = S();
  if (SDL_WasInit(SDL_INIT_VIDEO) && !s.kept.empty()) SDL_SetCursor(SDL_GetDefaultCursor());
  for (Kept& k : s.kept) FreeKept(k);
  s = State{};
}

}  // namespace engine
