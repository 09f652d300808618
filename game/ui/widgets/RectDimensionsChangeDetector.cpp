/*
 * Only registers the component; its one handler is inline in the header.
 */
#include "game/ui/widgets/RectDimensionsChangeDetector.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::RectDimensionsChangeDetector, "RectDimensionsChangeDetector");
