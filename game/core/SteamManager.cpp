/*
 * Registers the placeholder type under its name and adds no behaviour.
 */
#include "game/core/SteamManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Systems::SteamManager, "SteamManager");
