/*
 * Builds a JSON fragment that begins with a comma, for appending after earlier fields; the JSON
 * library quotes and escapes the slot key.
 */
#include "app/MenuReport.h"

#include <nlohmann/json.hpp>

#include "game/persistence/SaveSystem.h"
#include "game/ui/menu/MenuSaveSelect.h"

namespace strideon::app {

std::string MenuReportFields(bool slotReported) {
  const int starts = Varnholt::Strideon::UI::MenuSaveSelect::StartRequests();
  std::string out = ", \"starts\": " + std::to_string(starts);
  if (starts > 0 && !slotReported)
    out += ", \"slot\": " + nlohmann::json(Varnholt::Strideon::IO::SaveSystem::CurrentKey()).dump();
  return out;
}

}  // namespace strideon::app
