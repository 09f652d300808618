// The stored formats, held to a committed save file.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "engine/io/Base64.h"
#include "game/persistence/RecordCodec.h"
#include "tests/support/SaveFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::IO::DecodeRecordText;
using Varnholt::Strideon::IO::SaveStore;
using Varnholt::Strideon::IO::SaveSystem;

const std::string kGolden = std::string(STRIDEON_TEST_DIR) + "/game/persistence/fixtures/golden.save";
// Four pixels of four bytes each, which fits the 2 by 2 size that the golden metadata declares.
const std::vector<uint8_t> kPreview = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 8, 7, 6};

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector rather
// than an error, so a caller has to check for that where it matters.
std::vector<uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SaveFile : public SaveFixture {
 protected:
  // The store the golden file holds.
  SaveStore::Entries GoldenEntries() {
    // The values and the order of the Add calls are part of the fixture: the encoded result is
    // compared with the golden file byte for byte, so a change to either needs a new golden file.
    SaveSystem::Save slot;
    slot.Key = "AB12CD34";
    slot.Owner = SaveSystem::OwnerKey();
    // Floats are stored as the Base64 of their four little-endian bytes: 12.5f is 0x41480000, so
    // bytes 00 00 48 41, which give "AABIQQ==".
    slot.Data.Set("playTime", SaveSystem::EncodeFloat(12.5f));
    slot.Data.Set("T1_bestTime", SaveSystem::EncodeFloat(1.0f));
    SaveSystem::MetadataMap map;
    SaveSystem::SaveMetadata meta;
    meta.Key = "AB12CD34";
    meta.PreviewImageWidth = 2;
    meta.PreviewImageHeight = 2;
    meta.CurrentTask = "Task 0: First steps";
    meta.CompletedTasks = 1;
    meta.Playtime = 12.5f;
    meta.Timestamp = "05/16/2024 16:46:05";
    map.Add(meta.Key, meta);
    std::vector<uint8_t> s, m;
    EXPECT_TRUE(SaveSystem::EncodeSave(slot, s));
    EXPECT_TRUE(SaveSystem::EncodeMetadata(map, m));
    SaveStore::Entries e;
    // Store values are Base64 text. The slot and the map are encoded records, while the preview is
    // the raw pixel bytes with no record coding.
    e.Add("/AB12CD34", engine::io::Base64Encode(s));
    e.Add(SaveSystem::MetadataStoreKey(), engine::io::Base64Encode(m));
    e.Add("/AB12CD34_preview", engine::io::Base64Encode(kPreview));
    return e;
  }
};

TEST_F(SaveFile, TheGoldenFileDecodesToItsKnownContentsAndReencodesByteForByte) {
  // Setting this variable rewrites the golden file with the current encoder before it is read. The
  // byte comparison at the end then holds by construction, but the literal keys and JSON below
  // still pin the contents.
  if (std::getenv("STRIDEON_WRITE_GOLDEN")) {
    auto bytes = SaveStore::EncodeFile(GoldenEntries());
    std::ofstream(kGolden, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  const std::vector<uint8_t> file = ReadAll(kGolden);
  ASSERT_FALSE(file.empty());
  SaveStore::Entries entries;
  ASSERT_TRUE(SaveStore::DecodeFile(file, entries));
  std::vector<std::string> keys;
  for (auto& [k, v] : entries) keys.push_back(k);
  // The entries keep the order in which they were added; a sorted container would put "/5831_map"
  // first.
  EXPECT_EQ(keys, (std::vector<std::string>{"/AB12CD34", "/5831_map", "/AB12CD34_preview"}));

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(engine::io::Base64Decode(entries.Get("/AB12CD34"), bytes));
  std::string json;
  // A slot's text is keyed with the owner key followed by the slot key, here "5831" and
  // "AB12CD34". The metadata map further down uses the owner key alone.
  ASSERT_TRUE(DecodeRecordText(bytes.data(), bytes.size(), "5831AB12CD34", json));
  EXPECT_EQ(json,
            R"({"Key":"AB12CD34","Data":{"keys":["playTime","T1_bestTime"],"values":["AABIQQ==","AACAPw=="]},)"
            R"("Owner":"5831"})");
  auto slot = SaveSystem::DecodeSave(bytes, "AB12CD34");
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot->Data.Get("playTime"), "AABIQQ==");

  ASSERT_TRUE(engine::io::Base64Decode(entries.Get("/5831_map"), bytes));
  ASSERT_TRUE(DecodeRecordText(bytes.data(), bytes.size(), "5831", json));
  // The picture list stays empty although a size is given, because the pixels live in their own
  // entry.
  EXPECT_EQ(json,
            R"({"keys":["AB12CD34"],"values":[{"Key":"AB12CD34","PreviewImage":[],"PreviewImageWidth":2,)"
            R"("PreviewImageHeight":2,"CurrentTask":"Task 0: First steps","CompletedTasks":1,"Playtime":12.5,)"
            R"("Timestamp":"05/16/2024 16:46:05"}]})");

  ASSERT_TRUE(engine::io::Base64Decode(entries.Get("/AB12CD34_preview"), bytes));
  EXPECT_EQ(bytes, kPreview);

  // The first comparison encodes what was just decoded, the second builds the store from scratch.
  // A failure in the second alone points at the slot or map encoders rather than at the file
  // format.
  EXPECT_EQ(SaveStore::EncodeFile(entries), file);
  EXPECT_EQ(SaveStore::EncodeFile(GoldenEntries()), file);
}

TEST_F(SaveFile, ASlotDecodedUnderAnotherKeyIsNoRecord) {
  SaveStore::Entries entries;
  ASSERT_TRUE(SaveStore::DecodeFile(ReadAll(kGolden), entries));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(engine::io::Base64Decode(entries.Get("/AB12CD34"), bytes));
  // A slot is bound to its key: one changed character is enough to make the text unreadable. Read
  // as a metadata map it fails too, since that uses a shorter key.
  EXPECT_FALSE(SaveSystem::DecodeSave(bytes, "AB12CD35"));
  EXPECT_FALSE(SaveSystem::DecodeMetadata(bytes));
}

TEST_F(SaveFile, TheTransformIsItsOwnInverseAndKeepsSurrogatesPaired) {
  // U+1F600 takes two UTF-16 units, so the text covers ASCII, a two-byte UTF-8 character and a
  // surrogate pair.
  std::u16string text = u"{\"a\":\"\u00e9\U0001F600\"}";
  std::u16string once = text;
  Varnholt::Strideon::IO::ApplyKeyedTransform(once, "5831AB12CD34");
  EXPECT_NE(once, text);
  // k[j] = 1 + (key byte j mod 127): '5' is 53, so the first unit '{' (123) becomes 123 ^ 54.
  EXPECT_EQ(once[0], char16_t(123 ^ 54));
  std::string utf8;
  std::vector<uint8_t> le;
  // Stored text is UTF-16 with the low byte first. Laying out the transformed units by hand checks
  // the decoder without relying on the encoder.
  for (char16_t c : once) le.push_back(static_cast<uint8_t>(c)), le.push_back(static_cast<uint8_t>(c >> 8));
  ASSERT_TRUE(DecodeRecordText(le.data(), le.size(), "5831AB12CD34", utf8));
  EXPECT_EQ(utf8, "{\"a\":\"\xc3\xa9\xf0\x9f\x98\x80\"}");
  // Encoding gives the same bytes, and plain ASCII text round-trips too.
  std::vector<uint8_t> encoded;
  ASSERT_TRUE(Varnholt::Strideon::IO::EncodeRecordText(utf8, "5831AB12CD34", encoded));
  EXPECT_EQ(encoded, le);
  ASSERT_TRUE(Varnholt::Strideon::IO::EncodeRecordText("{\"k\":1}", "5831", encoded));
  ASSERT_TRUE(DecodeRecordText(encoded.data(), encoded.size(), "5831", utf8));
  EXPECT_EQ(utf8, "{\"k\":1}");
}

// Every damaged form of a file decodes to no store, never to a part of one.
TEST_F(SaveFile, DamagedFilesDoNotDecode) {
  const std::vector<uint8_t> file = ReadAll(kGolden);
  // Stored text has two bytes per unit, so the one-byte file and the one cut by a single byte have
  // an odd length. The one cut by two bytes loses a whole unit and can be caught only by its
  // incomplete text.
  std::vector<std::vector<uint8_t>> damaged = {
      {},
      {file.begin(), file.begin() + 1},
      {file.begin(), file.begin() + file.size() / 2},
      {file.begin(), file.end() - 1},
      {file.begin(), file.end() - 2},
  };
  std::vector<uint8_t> flipped = file;
  // Flips one bit and leaves the length alone, so a size check cannot catch it.
  flipped[10] ^= 0x40;
  damaged.push_back(flipped);
  // Well-formed text that is no store: lists of different lengths, a key twice, another shape.
  for (const char* json : {R"({"keys":["/a","/b"],"values":["AA=="]})", R"({"keys":["/a","/a"],"values":["",""]})",
                           R"({"keys":["/a"],"values":[1]})", R"([1,2])"}) {
    std::vector<uint8_t> bytes;
    // Encoded as a proper record, so the refusal has to come from the shape of the JSON and not
    // from unreadable bytes.
    ASSERT_TRUE(Varnholt::Strideon::IO::EncodeRecordText(json, SaveSystem::OwnerKey(), bytes));
    damaged.push_back(bytes);
  }
  for (const auto& bytes : damaged) {
    SaveStore::Entries out;
    EXPECT_FALSE(SaveStore::DecodeFile(bytes, out)) << bytes.size();
    EXPECT_EQ(out.Count(), 0);
  }
}

}  // namespace
}  // namespace engine::test
