/*
 * Builds each label's full text anew every frame and hands it to the text component only when it
 * differs. A joystick that is not set leaves its label untouched, while the key list is built
 * regardless.
 */
#include "game/input/TouchLabReadout.h"

#include <cstdio>

#include "engine/serial/FieldVisitor.h"
#include "game/input/KeyEmulation.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::TouchLabReadout, "TouchLabReadout");

namespace Varnholt::Strideon::Gameplay::Controls {

namespace {
// Reads n consecutive floats starting at v, so callers pass the address of the output's x and its
// number of components. Values 0.5 and -1 under the name Arc, while held, give "Arc (held)", a
// line break and "0.50, -1.00".
std::string Vector(const char* name, const float* v, int n, bool held) {
  std::string out = std::string(name) + (held ? " (held)" : "") + "\n";
  char buf[32];
  for (int i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%s%.2f", i ? ", " : "", static_cast<double>(v[i]));
    out += buf;
  }
  return out;
}

// Skips an unset label and an unchanged text, so a control at rest causes no SetText call.
void Write(const engine::Ref<engine::ui::Text>& text, const std::string& s) {
  if (auto* t = text.Get(); t && t->GetText() != s) t->SetText(s);
}
}  // namespace

void TouchLabReadout::Visit(engine::FieldVisitor& v) {
  v.Field("Square", Square);
  v.Field("Arc", Arc);
  v.Field("Circular", Circular);
  v.Field("SquareText", SquareText);
  v.Field("ArcText", ArcText);
  v.Field("CircularText", CircularText);
  v.Field("Keys", Keys);
  v.Field("KeysText", KeysText);
}

void TouchLabReadout::LateUpdate() {
  if (auto* j = Square.Get()) Write(SquareText, Vector("Rectangular", &j->Output.x, 2, j->TouchActive()));
  if (auto* j = Arc.Get()) Write(ArcText, Vector("Arc", &j->Output.x, 2, j->TouchActive()));
  if (auto* j = Circular.Get()) Write(CircularText, Vector("Circular", &j->Output.x, 3, j->TouchActive()));
  std::string keys = "Keys held:";
  for (const std::string& k : Keys)
    if (Resources::Scripts::KeyEmulation::GetKey(k)) keys += " " + k;
  Write(KeysText, keys);
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
