#pragma once
// Delivering one UI event: to every live taker of that kind on an object, or to
// the nearest object up the hierarchy that has one.
#include "engine/ui/EventData.h"

namespace engine::ui {

// The nearest object from `go` upwards with an active, enabled taker of `kind`.
GameObject* GetEventHandler(unsigned kind, GameObject* go);
// Raises `kind` on the takers on `go`; false when it has none. A taker that
// destroys or hides the object ends the delivery.
bool Execute(unsigned kind, GameObject* go, BaseEventData& data);
// Execute on GetEventHandler(kind, go); returns the object that took it (or none).
GameObject* ExecuteHierarchy(unsigned kind, GameObject* go, BaseEventData& data);

}  // namespace engine::ui
