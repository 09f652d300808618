#pragma once
// The settings in effect. `Current` holds the record's defaults until stored settings
// replace it, so it is never empty; readers take it anew at each use. Main thread only.
#include "game/persistence/Settings.h"

namespace Varnholt::Strideon::IO {

class SettingsManager {
 public:
  static inline Settings Current{};
};

}  // namespace Varnholt::Strideon::IO
