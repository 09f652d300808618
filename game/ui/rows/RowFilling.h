#pragma once
// The owners' fillings of the desktop's file rows and the music player's rows.
#include <functional>
#include <string>

namespace Varnholt::Strideon::UI {

class UITaskSlot;
class UIMusicSlot;

// What the desktop shows of one task entry.
struct TaskFileEntry {
  std::string FullFileName;
  std::string CreationDate;
  std::string Size;
};

// Fills the file row of task index `index`, with `completedUpTo` the completed tasks among
// indexes 1..index. Open: the file name (behind a bullet while the task itself is not
// completed). Locked (completedUpTo + 3 < index): the button inert and its widget button
// removed, ".parts" after the name, the icon showing `downloadSprite` (a sprite reference),
// the download bar shown and filled to (completedUpTo + 2) / index. `onClick` is added to
// the button either way (a locked row's button does not react).
void ApplyDesktopFileRow(UITaskSlot& row, const TaskFileEntry& entry, bool completed, int completedUpTo, int index,
                         const std::string& downloadSprite, std::function<void()> onClick);

// Fills a music row: title, artist and the length text ("m:ss") of `lengthSeconds`.
void ApplyMusicRow(UIMusicSlot& row, const std::string& title, const std::string& artist, float lengthSeconds,
                   std::function<void()> onClick);

}  // namespace Varnholt::Strideon::UI
