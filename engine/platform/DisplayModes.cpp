/*
 * Answers display queries from SDL while its video subsystem is up and nothing has been
 * overridden, and from a static State otherwise. The source is chosen anew on each query, so
 * answers can change once SDL starts. SetHeadless switches to the stored values until Reset
 * replaces the whole State, the recorded preference included.
 */
#include "engine/platform/DisplayModes.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

struct State {
  bool overridden = false;
  DisplayMode desktop{1920, 1080, 60};
  std::vector<DisplayMode> modes;
  int preferred = 0;
};

State& S() {
  static State s;
  return s;
}

bool FromSdl() { return !S().overridden && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

DisplayMode Convert(const SDL_DisplayMode& m) { return {m.w, m.h, m.refresh_rate}; }

}  // namespace

DisplayMode DisplayModes::Desktop() {
  if (FromSdl()) {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0 && m.w > 0 && m.h > 0) return Convert(m);
  }
  return S().desktop;
}

std::vector<DisplayMode> DisplayModes::All() {
  std::vector<DisplayMode> out;
  if (FromSdl()) {
    const int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
      SDL_DisplayMode m;
      if (SDL_GetDisplayMode(0, i, &m) == 0) out.push_back(Convert(m));
    }
  } else {
    out = S().modes;
  }
  // Reached with an empty stored list, and also when SDL reports no modes or a negative error
  // count, which skips the loop.
  if (out.empty()) out.push_back(Desktop());
  return out;
}

int DisplayModes::HighestRefreshRate() {
  int best = 0;
  for (const DisplayMode& m : All()) best = std::max(best, m.refreshRate);
  // A display whose modes all report 0 leaves best at 0 and so gives 60.
  return best > 0 ? best : kUnknownRefreshRate;
}

int DisplayModes::PreferredRefreshRate() { return S().preferred; }
void DisplayModes::SetPreferredRefreshRate(int hz) { S().preferred = hz; }

void DisplayModes::SetHeadless(DisplayMode desktop, std::vector<DisplayMode> modes) {
  State& s = S();
  s.overridden = true;
  s.desktop = desktop;
  s.modes = std::move(modes);
}

void DisplayModes::Reset() { S() = State(); }

}  // namespace engine
