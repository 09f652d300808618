#pragma once
// The report's fields of the main menu: "starts", the requests to start play that the
// save-slot list made, and, for a run that named no slot (--slot adds its own fields), the
// "slot" that play would start on once a start was requested.
#include <string>

namespace strideon::app {

std::string MenuReportFields(bool slotReported);

}  // namespace strideon::app
