/*
 * Lets scene files call component methods by name. Static objects such as gBuiltins fill one table
 * of type name, method name and function. PersistentCall::Invoke looks its method up there on each
 * call, and CheckPersistentCalls does the same lookup at load, so a wrong name is reported early.
 */
#include "engine/ui/UiEvent.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine::ui {
namespace {

// A function-local static is built on first use, so static objects in other files can register
// whatever order they are initialized in.
std::map<std::string, std::map<std::string, UiMethods::Invoker>>& Table() {
  static std::map<std::string, std::map<std::string, UiMethods::Invoker>> t;
  return t;
}

// An empty argument and a string both count as false.
bool AsBool(const EventArg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* f = std::get_if<float>(&a)) return *f != 0;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}

// Methods every component offers.
struct Builtins {
  Builtins() {
    UiMethods::Register("Component", "SetEnabled", [](Component& c, const EventArg& a) { c.SetEnabled(AsBool(a)); });
    UiMethods::Register("Component", "SetActive",
                        [](Component& c, const EventArg& a) { c.GetGameObject().SetActive(AsBool(a)); });
    UiMethods::Register("Component", "Destroy", [](Component& c, const EventArg&) { Destroy(&c.GetGameObject()); });
  }
} gBuiltins;

}  // namespace

void UiMethods::Register(const std::string& type, const std::string& method, Invoker fn) {
  Table()[type][method] = std::move(fn);
}

// The target's own type is tried before "Component", so a type can replace a built-in method. The
// pointer stays valid through later registrations, since map entries do not move.
const UiMethods::Invoker* UiMethods::Find(const Component& target, const std::string& method) {
  auto& t = Table();
  for (const char* type : {target.TypeName(), "Component"}) {
    auto it = t.find(type);
    if (it == t.end()) continue;
    auto m = it->second.find(method);
    if (m != it->second.end()) return &m->second;
  }
  return nullptr;
}

void PersistentCall::Visit(FieldVisitor& v) {
  v.Field("Target", Target);
  v.Field("Method", Method);
  v.Field("Mode", Mode);
  v.Field("Bool", Bool);
  v.Field("Float", Float);
  v.Field("Int", Int);
  v.Field("String", String);
  if (v.Reading() && (Mode < 0 || Mode > 5)) throw Error(v.Where() + ": mode must be 0..5");
}

// A target that is gone or about to be destroyed, or an unknown method, makes the call do nothing.
void PersistentCall::Invoke(const EventArg& value) const {
  Component* target = Target.Get();
  if (!target || target->DestroyPending()) return;
  const UiMethods::Invoker* fn = UiMethods::Find(*target, Method);
  if (!fn) return;
  // Starts empty, which is what mode 0 passes on.
  EventArg arg;
  switch (Mode) {
    case 1: arg = value; break;
    case 2: arg = Bool; break;
    case 3: arg = Float; break;
    case 4: arg = Int; break;
    case 5: arg = String; break;
    default: break;
  }
  SceneRuntime::CallHook(target, [&] { (*fn)(*target, arg); });
}

// Targets are still unresolved while fields are read, so the check waits. It keeps a pointer to
// the list, which must stay where it is until then.
void CheckPersistentCalls(FieldVisitor& v, std::vector<PersistentCall>& calls, const char* name) {
  if (!v.Refs()) return;
  const std::string where = v.Where() + " field '" + name + "'";
  std::vector<PersistentCall>* list = &calls;
  v.Refs()->AfterResolve([list, where] {
    for (size_t i = 0; i < list->size(); ++i) {
      const PersistentCall& c = (*list)[i];
      if (!c.Target) throw Error(where + "[" + std::to_string(i) + "]: no target");
      if (!UiMethods::Find(*c.Target.Get(), c.Method))
        throw Error(where + "[" + std::to_string(i) + "]: " + c.Target->TypeName() + " offers no method '" + c.Method + "'");
    }
  });
}

}  // namespace engine::ui
