// Replay files from arbitrary bytes. The first byte picks the slot key the rest is
// decoded under. A replay that decodes is what the JSON library reads from the same
// text, and encoding it again under the same key decodes to the same replay.
#include <cmath>
#include <cstdlib>

#include "engine/io/Utf16.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/JsonUtil.h"
#include "game/modes/ReplayFile.h"
#include "game/persistence/RecordCodec.h"

using namespace Varnholt::Strideon::Gameplay::Managers;

namespace {
const char* const kKeys[] = {"AB12CD34", "TimeAttack", "ZZZZZZZZ", "00000000"};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string key = kKeys[data[0] % 4];
  auto replay = DecodeReplay(data + 1, size - 1, key);
  if (!replay) return 0;

  std::u16string units(reinterpret_cast<const char16_t*>(data + 1), (size - 1) / 2);
  for (std::size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(data[1 + 2 * i] | (data[2 + 2 * i] << 8));
  Varnholt::Strideon::IO::ApplyKeyedTransform(units, key);
  std::string text;
  if (!engine::io::Utf16ToUtf8(units, text)) std::abort();  // the reader took a lone surrogate
  try {
    if (Varnholt::Utils::JsonUtil::Deserialize<Replay>(text) != *replay) std::abort();
  } catch (const engine::Error&) {
    std::abort();  // the reader took what the JSON library refuses
  }

  std::vector<uint8_t> again;
  if (!EncodeReplay(*replay, key, again)) std::abort();
  auto back = DecodeReplay(again.data(), again.size(), key);
  if (!back || *back != *replay) std::abort();
  return 0;
}
