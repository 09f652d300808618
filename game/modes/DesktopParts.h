#pragma once
// What the desktop needs of its windows and of its music player. The scene's window and
// music components (or small links beside them) implement these; the desktop finds them
// on the objects its fields name.
#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace Varnholt::Strideon::Gameplay::Managers {

class IDesktopWindow {
 public:
  virtual ~IDesktopWindow() = default;
  // The window's own rectangle (anchors, anchored position, size delta), or none.
  virtual engine::ui::RectTransform* Rect() = 0;
  // Shown and not minimised.
  virtual bool IsOpen() const = 0;
  virtual bool IsMaximized() const = 0;
  // The window's object is active (it has been launched).
  virtual bool IsLaunched() const = 0;
  // The geometry before maximising.
  virtual engine::Vec2 PreviousPosition() const = 0;
  virtual engine::Vec2 PreviousSize() const = 0;
  virtual void SetPrevious(engine::Vec2 position, engine::Vec2 size) = 0;
  // Opens with its animation and brings it to the front.
  virtual void Open() = 0;
  virtual void SetOpenImmediate(bool open) = 0;
  // Activates or deactivates the window's and its taskbar entry's objects.
  virtual void SetActive(bool active) = 0;
  virtual void SetFullScreenImmediate(bool maximized) = 0;
  // Moves the window inside its area as a drag would (a stored layout from a larger screen).
  virtual void ClampToArea() {}
  // Raised just before the window closes or minimises (none: the window has no such event).
  virtual engine::Event<>* Hiding() { return nullptr; }
};

class IDesktopMusic {
 public:
  virtual ~IDesktopMusic() = default;
  virtual int CurrentTrackID() const = 0;
  virtual bool IsPlaying() const = 0;
  // Position in the current track, 0..1.
  virtual float Progress() const = 0;
  // The volume of the player's audio source.
  virtual float Volume() const = 0;
  virtual void PlayTrack(int track) = 0;
  virtual void SetPlay(bool play) = 0;
  virtual void SetProgress(float progress) = 0;
  virtual void SetVolume(float volume) = 0;
};

// The first component on `go` that implements I, or none.
template <class I>
I* FindDesktopPart(engine::GameObject* go);

}  // namespace Varnholt::Strideon::Gameplay::Managers

#include "engine/scene/GameObject.h"

namespace Varnholt::Strideon::Gameplay::Managers {

template <class I>
I* FindDesktopPart(engine::GameObject* go) {
  if (!go) return nullptr;
  for (const auto& c : go->Components())
    if (auto* part = dynamic_cast<I*>(c.get())) return part;
  return nullptr;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers

#include <string>

namespace Varnholt::Strideon::Gameplay::Managers {

// One row of the desktop's folder of task files, as the desktop lists it.
struct TaskFileRow {
  int index = 0;            // the task's list position (from 1)
  std::string title;        // "• " for an open task not yet passed, ".parts" for a locked one
  std::string creationDate;
  std::string size;
  bool completed = false;
  int completedUpTo = 0;    // the tasks passed among 1..index
  bool locked = false;      // not open yet: not clickable, shown as a download
  float progress = 0.0f;    // a locked row's download bar, 0..1
  bool operator==(const TaskFileRow&) const = default;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
