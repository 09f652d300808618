/*
 * Vets an address and hands it to SDL to open, or to a test backend if one is set. RefusalReason
 * holds the rules and answers with a reason or an empty string; IsAllowed and Open both rest on
 * it, so they cannot disagree. Only the refusal line needs Printable, since later log lines carry
 * addresses already found free of control characters.
 */
#include "engine/platform/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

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
// The address as it may stand in a log line: control characters as \xNN, at most 200
// characters of it.
std::string Printable(const std::string& url) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < url.size() && i < 200; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    // A line feed (0x0A) comes out as \x0a, from kHex[0] and kHex[10], and so cannot split the log
    // line.
    if (c < 0x20 || c == 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  if (url.size() > 200) out += "...";
  return out;
}
}  // namespace

std::string UrlOpener::RefusalReason(const std::string& url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > 2048) return "the address is longer than 2048 characters";
  // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return "the address holds a space or a control character";
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http and https addresses are opened";
  if (url.size() <= rest) return "the address names no host";
  return "";
}

bool UrlOpener::IsAllowed(const std::string& url) { return RefusalReason(url).empty(); }

bool UrlOpener::Open(const std::string& url) {
  if (const std::string reason = RefusalReason(url); !reason.empty()) {
    Log::Warning("not opening '" + Printable(url) + "': " + reason);
    return false;
  }
  if (Runtime::Headless()) {
    Log::Info("not opening " + url + " in a headless run");
    return false;
  }
  // Consulted after the refusal and headless checks, so a test backend sees accepted addresses
  // alone.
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
