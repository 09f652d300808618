#pragma once
// Everything game code needs of the input layer.
#include "engine/input/InputAction.h"
#include "engine/input/InputActionCollection.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/input/InputSystem.h"
