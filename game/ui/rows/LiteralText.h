#pragma once
// Shows outside text (slot titles, time stamps, task names) as it stands: on a label that
// reads rich-text markup the text is escaped first, so "<b>" shows as "<b>".
#include <string>

namespace engine::ui {
class Text;
}

namespace Varnholt::Strideon::UI {

// Nothing happens without a label.
void SetLiteralText(engine::ui::Text* label, const std::string& text);

}  // namespace Varnholt::Strideon::UI
