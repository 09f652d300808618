#pragma once
// A display server that goes away under a running window (the X server killed,
// say) leaves nothing to draw on and nothing to close: Xlib's own reaction ends
// the process through exit(), whose destructors then spin on the dead connection.
// Watching the connection instead ends the process at once with one line on
// stderr ("<program>: lost the connection to the display ...") and exit code 1.
namespace engine {

// Watches the X connection SDL opened, if it uses one; safe to call again.
void WatchDisplayConnection();

}  // namespace engine
