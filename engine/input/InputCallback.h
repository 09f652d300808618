#pragma once
// Handler lists of the input layer (action phases, the device event stream, the
// after-update notification) are the engine's ordinary events.
#include "engine/core/Event.h"

namespace engine {

template <class... Args>
using InputCallback = Event<Args...>;
using InputHandlerKey = HandlerKey;

}  // namespace engine
