// Input scripts from arbitrary text: a parse either succeeds or throws engine::Error;
// anything else (a crash, another exception, a sanitizer report, a hang) is a fault.
#include "app/InputScript.h"
#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    strideon::app::InputScript::Parse(strideon::fuzz::Text(data, size), "fuzz.txt");
  } catch (const engine::Error&) {
  }
  return 0;
}
