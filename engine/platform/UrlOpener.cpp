#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Runtime.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
std::function<bool(const std::string&)>& Backend() {
  static std::function<bool(const std::string&)> backend;
  return backend;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  for (std::size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool UrlOpener::IsAllowed(const std::string& url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("not opening '" + url + "': only http and https addresses are opened");
    return false;
  }
  if (Runtime::Headless()) {
    Log::Info("not opening " + url + " in a headless run");
    return false;
  }
  if (Backend()) return Backend()(url);
#if SDL_VERSION_ATLEAST(2, 0, 14)
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("could not open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
#else
  Log::Warning("could not open " + url + ": this SDL cannot open addresses");
  return false;
#endif
}

void UrlOpener::SetBackendForTests(std::function<bool(const std::string&)> backend) { Backend() = std::move(backend); }

}  // namespace engine
