#include "game/modes/ReplayFile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/io/Utf16.h"
#include "engine/serial/FloatText.h"
#include "game/persistence/RecordCodec.h"
#include "game/persistence/SaveRules.h"

namespace Varnholt::Strideon::Gameplay::Managers {

namespace {

// ---- Writing ----

// A finite float as the plain style writes it.
void AppendFinite(std::string& out, float f) {
  char buf[engine::kFloatTextCapacity];
  out.append(buf, engine::FloatText(f, buf));
}

// A float member (Score, Time): non-finite values as the strings the field codec writes.
void AppendScalar(std::string& out, float f) {
  if (std::isnan(f))
    out += "\"NaN\"";
  else if (std::isinf(f))
    out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  else
    AppendFinite(out, f);
}

// A vector component: the JSON library writes a non-finite one as null.
void AppendComponent(std::string& out, float f) {
  if (std::isfinite(f))
    AppendFinite(out, f);
  else
    out += "null";
}

void AppendVec3(std::string& out, const engine::Vec3& v) {
  out += "{\"x\":";
  AppendComponent(out, v.x);
  out += ",\"y\":";
  AppendComponent(out, v.y);
  out += ",\"z\":";
  AppendComponent(out, v.z);
  out += '}';
}

void AppendString(std::string& out, const std::string& s) {
  try {
    out += nlohmann::json(s).dump();
  } catch (const std::exception& e) {
    throw engine::Error(std::string("replay: cannot write a string: ") + e.what());
  }
}

// ---- Reading ----

class Parser {
 public:
  Parser(const char16_t* begin, const char16_t* end) : p_(begin), end_(end) {}

  bool ReadReplay(Replay& r) {
    Ws();
    if (!Object([&](const std::string& key) {
          if (key == "Task") return String(r.Task);
          if (key == "Score") return Float(r.Score);
          if (key == "Time") return Float(r.Time);
          if (key == "Owner") return String(r.Owner);
          if (key == "Frames") return Frames(r.Frames);
          return SkipValue();
        }))
      return false;
    Ws();
    if (p_ != end_) return Fail("text after the record");
    return true;
  }

  const std::string& Error() const { return error_; }

 private:
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void Ws() {
    while (p_ != end_ && (*p_ == u' ' || *p_ == u'\n' || *p_ == u'\r' || *p_ == u'\t')) ++p_;
  }
  bool Take(char16_t c) {
    Ws();
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  bool Enter() {
    if (++depth_ > kMaxReplayDepth) return Fail("nested too deeply");
    return true;
  }

  // An object; `member` reads the value of each key (the key's quotes and colon done).
  template <class F>
  bool Object(F&& member) {
    if (!Take(u'{')) return Fail("expected an object");
    if (!Enter()) return false;
    if (Take(u'}')) {
      --depth_;
      return true;
    }
    for (;;) {
      Ws();
      if (!String(key_)) return false;
      if (!Take(u':')) return Fail("expected ':'");
      Ws();
      // The key is read before any nested value overwrites it.
      if (!member(static_cast<const std::string&>(key_))) return false;
      if (Take(u',')) continue;
      if (Take(u'}')) break;
      return Fail("expected ',' or '}'");
    }
    --depth_;
    return true;
  }

  // An array; `element` reads each element.
  template <class F>
  bool Array(F&& element) {
    if (!Take(u'[')) return Fail("expected an array");
    if (!Enter()) return false;
    if (Take(u']')) {
      --depth_;
      return true;
    }
    for (;;) {
      Ws();
      if (!element()) return false;
      if (Take(u',')) continue;
      if (Take(u']')) break;
      return Fail("expected ',' or ']'");
    }
    --depth_;
    return true;
  }

  bool Frames(std::vector<ReplayFrame>& frames) {
    frames.clear();
    return Array([&] {
      if (frames.size() >= kMaxReplayFrames) return Fail("too many frames");
      ReplayFrame& f = frames.emplace_back();
      return Object([&](const std::string& key) {
        if (key == "ActorStates") return States(f.ActorStates);
        return SkipValue();
      });
    });
  }

  bool States(std::vector<ActorState>& states) {
    states.clear();
    return Array([&] {
      if (states.size() >= kMaxReplayStates) return Fail("too many actor states in a frame");
      ActorState& s = states.emplace_back();
      return Object([&](const std::string& key) {
        if (key == "ActorId") return Int(s.ActorId);
        if (key == "Limbs") return Limbs(s.Limbs);
        return SkipValue();
      });
    });
  }

  bool Limbs(std::vector<ReplayLimb>& limbs) {
    limbs.clear();
    return Array([&] {
      if (limbs.size() >= kMaxReplayLimbs) return Fail("too many limbs in an actor state");
      ReplayLimb& l = limbs.emplace_back();
      return Object([&](const std::string& key) {
        if (key == "Position") return Vec3(l.Position);
        if (key == "Rotation") return Vec3(l.Rotation);
        return SkipValue();
      });
    });
  }

  bool Vec3(engine::Vec3& v) {
    if (p_ != end_ && *p_ == u'[') {
      int i = 0;
      if (!Array([&] {
            if (i >= 3) return Fail("a vector has three numbers");
            return Float(v[i++]);
          }))
        return false;
      return i == 3 ? true : Fail("a vector has three numbers");
    }
    return Object([&](const std::string& key) {
      if (key == "x") return Float(v.x);
      if (key == "y") return Float(v.y);
      if (key == "z") return Float(v.z);
      return Fail("unknown member of a vector");
    });
  }

  // A JSON number's text, checked against the grammar.
  bool NumberText(std::string_view& text) {
    char* o = num_;
    const char* const limit = num_ + sizeof num_;
    auto put = [&](char16_t c) {
      if (o == limit) return false;
      *o++ = static_cast<char>(c);
      ++p_;
      return true;
    };
    auto digit = [&] { return p_ != end_ && *p_ >= u'0' && *p_ <= u'9'; };
    if (p_ != end_ && *p_ == u'-' && !put(*p_)) return Fail("number too long");
    if (!digit()) return Fail("expected a value");
    if (*p_ == u'0') {
      if (!put(*p_)) return Fail("number too long");
    } else {
      while (digit())
        if (!put(*p_)) return Fail("number too long");
    }
    if (p_ != end_ && *p_ == u'.') {
      if (!put(*p_)) return Fail("number too long");
      if (!digit()) return Fail("expected a digit");
      while (digit())
        if (!put(*p_)) return Fail("number too long");
    }
    if (p_ != end_ && (*p_ == u'e' || *p_ == u'E')) {
      if (!put(*p_)) return Fail("number too long");
      if (p_ != end_ && (*p_ == u'+' || *p_ == u'-') && !put(*p_)) return Fail("number too long");
      if (!digit()) return Fail("expected a digit");
      while (digit())
        if (!put(*p_)) return Fail("number too long");
    }
    text = std::string_view(num_, static_cast<std::size_t>(o - num_));
    return true;
  }

  bool Number(double& d) {
    std::string_view text;
    if (!NumberText(text)) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec == std::errc::result_out_of_range) return Fail("number out of range");
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return Fail("bad number");
    if (!std::isfinite(d) || std::fabs(d) > kMaxReplayMagnitude) return Fail("number out of range");
    return true;
  }

  bool Float(float& f) {
    double d = 0;
    if (!Number(d)) return false;
    f = static_cast<float>(d);
    return true;
  }

  bool Int(int32_t& i) {
    double d = 0;
    if (!Number(d)) return false;
    if (std::floor(d) != d) return Fail("expected a whole number");
    i = static_cast<int32_t>(d);
    return true;
  }

  static int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }
  bool Escaped(char32_t& u) {
    if (end_ - p_ < 4) return Fail("bad escape");
    u = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(*p_++);
      if (h < 0) return Fail("bad escape");
      u = u * 16 + static_cast<char32_t>(h);
    }
    return true;
  }
  // The next unit of a string's content, escapes resolved.
  bool Unit(char32_t& u) {
    if (p_ == end_) return Fail("unterminated string");
    const char16_t c = *p_++;
    if (c < 0x20) return Fail("control character in a string");
    if (c != u'\\') {
      u = c;
      return true;
    }
    if (p_ == end_) return Fail("unterminated string");
    switch (*p_++) {
      case u'"': u = '"'; return true;
      case u'\\': u = '\\'; return true;
      case u'/': u = '/'; return true;
      case u'b': u = '\b'; return true;
      case u'f': u = '\f'; return true;
      case u'n': u = '\n'; return true;
      case u'r': u = '\r'; return true;
      case u't': u = '\t'; return true;
      case u'u': return Escaped(u);
      default: return Fail("bad escape");
    }
  }
  bool String(std::string& out) {
    if (p_ == end_ || *p_ != u'"') return Fail("expected a string");
    ++p_;
    out.clear();
    std::size_t units = 0;
    for (;;) {
      // A run of plain ASCII characters at once.
      const char16_t* run = p_;
      while (p_ != end_ && *p_ >= 0x20 && *p_ < 0x80 && *p_ != u'"' && *p_ != u'\\') ++p_;
      if (p_ != run) {
        units += static_cast<std::size_t>(p_ - run);
        if (units > kMaxReplayStringUnits) return Fail("string too long");
        for (const char16_t* c = run; c != p_; ++c) out += static_cast<char>(*c);
      }
      if (p_ == end_) return Fail("unterminated string");
      if (*p_ == u'"') {
        ++p_;
        return true;
      }
      char32_t u = 0;
      if (!Unit(u)) return false;
      if (++units > kMaxReplayStringUnits) return Fail("string too long");
      if (u >= 0xDC00 && u <= 0xDFFF) return Fail("lone surrogate");
      if (u >= 0xD800 && u <= 0xDBFF) {
        if (p_ == end_ || *p_ == u'"') return Fail("lone surrogate");
        char32_t low = 0;
        if (!Unit(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return Fail("lone surrogate");
        if (++units > kMaxReplayStringUnits) return Fail("string too long");
        u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      }
      engine::io::AppendUtf8(out, u);
    }
  }

  bool SkipValue() {
    Ws();
    if (p_ == end_) return Fail("expected a value");
    switch (*p_) {
      case u'{':
        return Object([&](const std::string&) { return SkipValue(); });
      case u'[':
        return Array([&] { return SkipValue(); });
      case u'"': {
        std::string s;
        return String(s);
      }
      case u't': return Word(u"true");
      case u'f': return Word(u"false");
      case u'n': return Word(u"null");
      default: {
        std::string_view text;
        return NumberText(text);
      }
    }
  }
  bool Word(std::u16string_view w) {
    if (static_cast<std::size_t>(end_ - p_) < w.size() || std::u16string_view(p_, w.size()) != w)
      return Fail("expected a value");
    p_ += w.size();
    return true;
  }

  const char16_t* p_;
  const char16_t* end_;
  int depth_ = 0;
  std::string error_;
  std::string key_;
  char num_[64];
};

}  // namespace

std::string ReplayJson(const Replay& replay) {
  std::string out;
  std::size_t limbs = 0;
  for (const ReplayFrame& f : replay.Frames)
    for (const ActorState& s : f.ActorStates) limbs += s.Limbs.size();
  out.reserve(96 + replay.Frames.size() * 24 + limbs * 128);
  out += "{\"Task\":";
  AppendString(out, replay.Task);
  out += ",\"Score\":";
  AppendScalar(out, replay.Score);
  out += ",\"Time\":";
  AppendScalar(out, replay.Time);
  out += ",\"Frames\":[";
  for (std::size_t i = 0; i < replay.Frames.size(); ++i) {
    if (i) out += ',';
    const ReplayFrame& f = replay.Frames[i];
    out += "{\"ActorStates\":[";
    for (std::size_t j = 0; j < f.ActorStates.size(); ++j) {
      if (j) out += ',';
      const ActorState& s = f.ActorStates[j];
      out += "{\"ActorId\":";
      char buf[16];
      auto r = std::to_chars(buf, buf + sizeof buf, s.ActorId);
      out.append(buf, r.ptr);
      out += ",\"Limbs\":[";
      for (std::size_t k = 0; k < s.Limbs.size(); ++k) {
        if (k) out += ',';
        out += "{\"Position\":";
        AppendVec3(out, s.Limbs[k].Position);
        out += ",\"Rotation\":";
        AppendVec3(out, s.Limbs[k].Rotation);
        out += '}';
      }
      out += "]}";
    }
    out += "]}";
  }
  out += "],\"Owner\":";
  AppendString(out, replay.Owner);
  out += '}';
  return out;
}

std::u16string ReplayText(const Replay& replay) {
  const std::string json = ReplayJson(replay);
  std::u16string units;
  bool ascii = true;
  for (char c : json)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) {
    units.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) units[i] = static_cast<char16_t>(json[i]);
  } else if (!engine::io::Utf8ToUtf16(json, units)) {
    throw engine::Error("replay: text is not UTF-8");
  }
  return units;
}

namespace {

// The keyed transform's XOR value of each key byte (as RecordCodec applies it).
std::vector<char16_t> KeyUnits(std::string_view key) {
  std::vector<char16_t> k(key.size());
  for (std::size_t j = 0; j < key.size(); ++j) k[j] = static_cast<char16_t>(1 + static_cast<uint8_t>(key[j]) % 127);
  return k;
}

}  // namespace

bool EncodeReplay(const Replay& replay, std::string_view slotKey, std::vector<uint8_t>& out) {
  std::string json;
  try {
    json = ReplayJson(replay);
  } catch (const engine::Error& e) {
    engine::Log::Warning(e.what());
    return false;
  }
  bool ascii = true;
  for (char c : json) ascii &= static_cast<unsigned char>(c) < 0x80;
  if (!ascii || slotKey.empty()) {
    std::u16string units;
    if (!engine::io::Utf8ToUtf16(json, units)) return false;
    IO::ApplyKeyedTransform(units, slotKey);
    out = engine::io::Utf16ToLeBytes(units);
    return true;
  }
  // Plain ASCII text: widened, transformed and laid out little-endian in one pass.
  const std::vector<char16_t> k = KeyUnits(slotKey);
  out.resize(json.size() * 2);
  uint8_t* o = out.data();
  std::size_t j = 0;
  for (char c : json) {
    const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(c) ^ k[j]);
    if (++j == k.size()) j = 0;
    *o++ = static_cast<uint8_t>(u & 0xFF);
    *o++ = static_cast<uint8_t>(u >> 8);
  }
  return true;
}

std::optional<Replay> ParseReplay(std::u16string_view text, std::string* error) {
  Parser parser(text.data(), text.data() + text.size());
  Replay r;
  if (!parser.ReadReplay(r)) {
    if (error) *error = parser.Error();
    return std::nullopt;
  }
  return r;
}

std::optional<Replay> DecodeReplay(const uint8_t* data, std::size_t size, std::string_view slotKey,
                                   std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Replay> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (size > kMaxReplayFileBytes) return fail("file too large");
  if (size % 2) return fail("odd number of bytes");
  std::u16string units(size / 2, u'\0');
  if (slotKey.empty()) {
    for (std::size_t i = 0; i < units.size(); ++i)
      units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
  } else {
    const std::vector<char16_t> k = KeyUnits(slotKey);
    std::size_t j = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
      units[i] = static_cast<char16_t>((data[2 * i] | (data[2 * i + 1] << 8)) ^ k[j]);
      if (++j == k.size()) j = 0;
    }
  }
  return ParseReplay(units, error);
}

std::optional<std::string> ReplayPath(const std::string& dataPath, std::string_view slotKey,
                                      std::string_view taskCode) {
  if (dataPath.empty() || !IO::IsValidSlotKey(slotKey) || !IO::IsValidTaskCode(taskCode)) return std::nullopt;
  std::string path = dataPath + "/" + std::string(slotKey) + "_replay_" + std::string(taskCode);
  if (!engine::io::IsUnder(dataPath, path)) return std::nullopt;
  return path;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
