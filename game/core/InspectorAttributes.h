#pragma once
// Marks for serialized fields, read by authoring tools that draw a field inspector.
// They carry data only; nothing in the running game reads them. A field is tagged by
// declaring a constexpr attribute beside it, for example
//   static constexpr InspectorLabelAttribute kGenerateLabel{"GenerateTask"};
//   bool Generate = false;
#include <string_view>

namespace Varnholt::Utils {

// A button-like label over a boolean field: its text and its width.
struct InspectorLabelAttribute {
  static constexpr float DefaultWidth = 80.0f;
  constexpr explicit InspectorLabelAttribute(std::string_view text, float width = DefaultWidth)
      : Text(text), Width(width) {}
  std::string_view Text;
  float Width;
};

// A plain mark on a field, without members; how it is shown is the inspector's affair.
struct InspectorMarkerAttribute {};

}  // namespace Varnholt::Utils
