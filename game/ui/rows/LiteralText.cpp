/*
 * Puts outside text on a label, escaping it only when that label has rich text switched on.
 */
#include "game/ui/rows/LiteralText.h"

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::UI {

void SetLiteralText(engine::ui::Text* label, const std::string& text) {
  if (!label) return;
  label->SetText(label->RichTextEnabled() ? engine::ui::RichText::Escape(text) : text);
}

}  // namespace Varnholt::Strideon::UI
