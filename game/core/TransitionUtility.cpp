/*
 * Registers the marker type under its name and adds no behaviour.
 */
#include "game/core/TransitionUtility.h"

STRIDEON_COMPONENT(Varnholt::Strideon::SceneManagement::TransitionUtility, "TransitionUtility");
