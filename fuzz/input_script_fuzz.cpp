// Input scripts from arbitrary text: a parse either succeeds or throws engine::Error;
// anything else (a crash, another exception, a sanitizer report, a hang) is a fault.
// The event limit is lowered so that scripts at the limit stay quick under the sanitizers;
// the limit's checks run the same either way.
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    strideon::app::InputScript::Parse(strideon::fuzz::Text(data, size), "fuzz.txt", 10000);
  } catch (const engine::Error&) {
  }
  return 0;
}
