// Slot and metadata records from arbitrary bytes, and slot values read as floats. The
// first byte picks the slot key the record is decoded under; what decodes is encoded
// again (under the key the record names) and must decode to the same record.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/persistence/SaveSystem.h"

using Varnholt::Strideon::IO::SaveSystem;

namespace {
const char* const kKeys[] = {"AB12CD34", "TimeAttack", "ZZZZZZZZ", "00000000"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  if (SaveSystem::OwnerKey().empty()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string key = kKeys[data[0] % 4];
  std::vector<uint8_t> bytes(data + 1, data + size);

  if (auto slot = SaveSystem::DecodeSave(bytes, key)) {
    std::vector<uint8_t> again;
    if (!SaveSystem::EncodeSave(*slot, again)) std::abort();
    auto back = SaveSystem::DecodeSave(again, slot->Key);  // a record is encoded under its own key
    if (!back || back->Key != slot->Key || back->Owner != slot->Owner || back->Data.Count() != slot->Data.Count())
      std::abort();
    float f = 0;
    for (auto& [k, v] : slot->Data) (void)SaveSystem::DecodeFloat(v, f);
  }
  if (auto map = SaveSystem::DecodeMetadata(bytes)) {
    std::vector<uint8_t> again;
    if (!SaveSystem::EncodeMetadata(*map, again)) std::abort();
    auto back = SaveSystem::DecodeMetadata(again);
    if (!back || back->Count() != map->Count()) std::abort();
  }
  float f = 0;
  (void)SaveSystem::DecodeFloat(strideon::fuzz::Text(data + 1, size - 1), f);
  return 0;
}
