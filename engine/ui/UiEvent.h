#pragma once
// A control's event: runtime handlers added from code, and persistent listeners
// from the scene file. A persistent listener names a target component, one of
// the methods its type offers to scenes (UiMethods), and what it passes: nothing,
// the event's own value, or a constant.
//   {"Target": {"ref": 12}, "Method": "SetActive", "Mode": 2, "Bool": false}
// Modes: 0 nothing, 1 the event's value, 2 a bool, 3 a float, 4 an int, 5 a string.
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/FieldVisitor.h"

namespace engine::ui {

using EventArg = std::variant<std::monostate, bool, float, int, std::string>;

class UiMethods {
 public:
  using Invoker = std::function<void(Component&, const EventArg&)>;
  // `type` is a component type name as in scene files; "Component" for every type.
  static void Register(const std::string& type, const std::string& method, Invoker fn);
  static const Invoker* Find(const Component& target, const std::string& method);
};

struct PersistentCall {
  Ref<Component> Target;
  std::string Method;
  int Mode = 0;
  bool Bool = false;
  float Float = 0;
  int Int = 0;
  std::string String;
  void Visit(FieldVisitor& v);
  void Invoke(const EventArg& value) const;
};

template <class... Args>
class UiEvent {
 public:
  std::vector<PersistentCall> Persistent;
  Event<Args...> Runtime;

  template <class T, class R>
  void AddListener(T* obj, R (T::*method)(Args...)) { Runtime.Add(obj, method); }
  void AddListener(const HandlerKey& key, std::function<void(Args...)> fn) { Runtime.Add(key, std::move(fn)); }
  void RemoveListener(const HandlerKey& key) { Runtime.Remove(key); }

  void Invoke(Args... args) {
    EventArg value;
    if constexpr (sizeof...(Args) == 1 && std::is_constructible_v<EventArg, Args...>) value = EventArg(args...);
    const auto calls = Persistent;  // a listener may change the list
    for (const auto& c : calls) c.Invoke(value);
    Runtime.Raise(args...);
  }
  // Reads and writes the persistent listeners as a list.
  void Visit(FieldVisitor& v, const char* name);
};

// Checks a read listener once references are resolved (a load error names the entry).
void CheckPersistentCalls(FieldVisitor& v, std::vector<PersistentCall>& calls, const char* name);

template <class... Args>
void UiEvent<Args...>::Visit(FieldVisitor& v, const char* name) {
  v.Field(name, Persistent);
  if (v.Reading()) CheckPersistentCalls(v, Persistent, name);
}

}  // namespace engine::ui
