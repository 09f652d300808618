#include "game/ui/widgets/ButtonWrapper.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::ButtonWrapper, "ButtonWrapper");
