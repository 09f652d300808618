/*
 * Registers the RectMask2D component, which has no fields to serialize.
 */
#include "engine/ui/RectMask2D.h"

STRIDEON_COMPONENT(engine::ui::RectMask2D, "RectMask2D");
