#include "engine/platform/DisplayConnection.h"

#include <dlfcn.h>
#include <errno.h>
#include <unistd.h>

#include <cstdio>

namespace engine {
namespace {

// Xlib's types, without its headers: the handler gets the Display* and must not return.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

// Called inside the Xlib call that found the connection gone: one line, then out
// without the destructors, which would wait on the connection.
[[noreturn]] int OnConnectionLost(void*) {
  std::fprintf(stderr, "%s: lost the connection to the display (the X server is gone); the run ends\n",
               program_invocation_short_name);
  std::fflush(stderr);
  _exit(1);
}

}  // namespace

void WatchDisplayConnection() {
  // The libX11 that SDL loaded, if any; nothing to watch otherwise.
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  if (auto set = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"))) set(&OnConnectionLost);
  dlclose(x11);
}

}  // namespace engine
