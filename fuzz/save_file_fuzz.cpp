// Save files from arbitrary bytes: the store decodes or is refused, and every entry of
// a decoded store goes through the slot, map and preview readers. A store that decodes
// re-encodes to a file that decodes to the same entries. Anything else (a crash, an
// exception, a sanitizer report, a huge allocation) is a fault.
#include <cstdlib>

#include "engine/io/Base64.h"
#include "fuzz/FuzzSupport.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveStore.h"
#include "game/persistence/SaveSystem.h"

using Varnholt::Strideon::IO::IsValidPreview;
using Varnholt::Strideon::IO::IsValidSlotKey;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  strideon::fuzz::SetUp();
  if (SaveSystem::OwnerKey().empty()) std::abort();  // the setting must be readable
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> file(data, data + size);
  SaveStore::Entries entries;
  if (!SaveStore::DecodeFile(file, entries)) return 0;
  std::optional<SaveSystem::MetadataMap> map;
  for (auto& [key, text] : entries) {
    std::vector<uint8_t> bytes;
    if (!engine::io::Base64Decode(text, bytes)) continue;
    if (key == SaveSystem::MetadataStoreKey()) {
      map = SaveSystem::DecodeMetadata(bytes);
    } else if (key.size() > 1 && IsValidSlotKey(key.substr(1))) {
      (void)SaveSystem::DecodeSave(bytes, key.substr(1));
    }
  }
  if (map)
    for (auto& [key, meta] : *map) {
      const std::string* preview = entries.Find("/" + key + "_preview");
      if (preview) (void)IsValidPreview(meta.PreviewImageWidth, meta.PreviewImageHeight, preview->size() / 4 * 3);
    }
  SaveStore::Entries again;
  if (!SaveStore::DecodeFile(SaveStore::EncodeFile(entries), again) || again.Count() != entries.Count()) std::abort();
  for (auto& [key, text] : entries)
    if (!again.ContainsKey(key) || again.Get(key) != text) std::abort();
  return 0;
}
