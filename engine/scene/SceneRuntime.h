#pragma once
// Per-frame dispatch of component hooks: start, fixed update, update, late update,
// and the end-of-frame destruction queue.
#include <functional>

namespace engine {

class Component;
class Object;

class SceneRuntime {
 public:
  // Runs one hook of `c` inside a guard: an exception is logged with its stack trace.
  static void CallHook(Component* c, const std::function<void()>& hook);
  static void QueueStart(Component* c);
  static void QueueDestroy(Object* obj);

  static void RunStarts();
  static void RunFixedUpdates();
  static void RunUpdates();
  static void RunLateUpdates();
  static void FlushDestroys();
  static void Clear();
  // The components a hook pass would call may have changed: one was attached, removed,
  // switched on or off or started, or an object registered or unregistered. The passes
  // keep their lists of components with the hook until this is called.
  static void HooksChanged() { ++hooksVersion_; }

 private:
  template <class Hook>
  static void ForLiveComponents(unsigned char skip, Hook hook);
  static inline unsigned hooksVersion_ = 0;
};

}  // namespace engine
