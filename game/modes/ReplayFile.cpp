/*
 * Turns one recorded run into the bytes of its replay file and back: compact JSON in UTF-16, put
 * through a keyed transform and stored little-endian. Encoding walks the record with WriteReplay
 * into a Writer, whose sink either gathers the text or transforms each piece on its way out.
 * Decoding undoes the transform and hands the text to Parser, which fills a Replay straight from
 * the characters and holds lists, strings, numbers and nesting to the replay limits. Both
 * directions need the same slot key. Failures come back as false or an empty optional, except that
 * ReplayJson and ReplayText throw engine::Error.
 */
#include "game/modes/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/DataPaths.h"
#include "engine/io/Utf16.h"
#include "engine/serial/FloatText.h"
#include "engine/serial/ShortestFloat.h"
#include "game/persistence/RecordCodec.h"
#include "game/persistence/SaveRules.h"

namespace Varnholt::Strideon::Gameplay::Managers {

namespace {

// ---- Writing ----

// The text written straight into a small buffer, handed to a sink a piece at a time
// whenever the next item might not fit (so it stays in the cache between the two).
class Writer {
 public:
  // `sink(text, size)` takes each piece in order.
  using Sink = void (*)(void* context, const char* text, std::size_t size);
  Writer(Sink sink, void* context) : sink_(sink), context_(context) {}
  // Not copyable, because o_ points into the object's own buffer_: a copied o_ would still point
  // into the source's buffer.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Room for `n` more characters (n <= kPieceRoom) before the next call to Room.
  void Room(std::size_t n) {
    if (static_cast<std::size_t>(buffer_ + sizeof buffer_ - o_) < n) Flush();
  }
  // Must run once more after the last item, or the tail of the text never reaches the sink;
  // WriteReplay ends with it. An empty buffer makes no sink call.
  void Flush() {
    if (o_ != buffer_) sink_(context_, buffer_, static_cast<std::size_t>(o_ - buffer_));
    o_ = buffer_;
  }

  // Copies a literal without its terminating zero. Like Put, Finite and Int it does not check for
  // space, so an earlier Room call must cover it.
  template <std::size_t N>
  void Lit(const char (&s)[N]) {
    std::memcpy(o_, s, N - 1);
    o_ += N - 1;
  }
  void Put(char c) { *o_++ = c; }
  // Text of any length, past the buffer.
  void Raw(const std::string& s) {
    // What is buffered goes out first, so the pieces keep their order. Afterwards the buffer is
    // empty, which is why a short item may follow without a Room call.
    Flush();
    sink_(context_, s.data(), s.size());
  }
  // A finite float as the plain style writes it.
  void Finite(float f) { o_ += engine::ShortestFloatText(f, o_); }
  // A float member (Score, Time): non-finite values as the strings the field codec writes.
  void Scalar(float f) {
    if (std::isnan(f))
      Lit("\"NaN\"");
    else if (std::isinf(f))
      f > 0 ? Lit("\"Infinity\"") : Lit("\"-Infinity\"");
    else
      Finite(f);
  }
  // A vector component: the JSON library writes a non-finite one as null.
  void Component(float f) {
    if (std::isfinite(f))
      Finite(f);
    else
      Lit("null");
  }
  void Vec3(const engine::Vec3& v) {
    Lit("{\"x\":");
    Component(v.x);
    Lit(",\"y\":");
    Component(v.y);
    Lit(",\"z\":");
    Component(v.z);
    Put('}');
  }
  // The longest int32_t, -2147483648, takes 11 characters, so the 16 offered here always suffice.
  void Int(int32_t i) { o_ = std::to_chars(o_, o_ + 16, i).ptr; }

  // The most one Room call covers: a limb (its literals and six floats of at most
  // kFloatTextCapacity characters) with the brackets around it.
  static constexpr std::size_t kPieceRoom = 128 + 6 * engine::kFloatTextCapacity;

 private:
  Sink sink_;
  void* context_;
  char buffer_[16384];
  // The next free position; the text waiting for the sink is buffer_ up to here.
  char* o_ = buffer_;
};

// The longest text of a float: "-123456789000000.0".
constexpr std::size_t kLongestFloatText = 18;

// The whole record's text through `w`.
void WriteReplay(const Replay& replay, const std::string& taskJson, const std::string& ownerJson, Writer& w) {
  w.Lit("{\"Task\":");
  w.Raw(taskJson);
  w.Room(Writer::kPieceRoom);
  w.Lit(",\"Score\":");
  w.Scalar(replay.Score);
  w.Lit(",\"Time\":");
  w.Scalar(replay.Time);
  w.Lit(",\"Frames\":[");
  for (std::size_t i = 0; i < replay.Frames.size(); ++i) {
    w.Room(Writer::kPieceRoom);
    if (i) w.Put(',');
    const ReplayFrame& f = replay.Frames[i];
    w.Lit("{\"ActorStates\":[");
    for (std::size_t j = 0; j < f.ActorStates.size(); ++j) {
      w.Room(Writer::kPieceRoom);
      if (j) w.Put(',');
      const ActorState& s = f.ActorStates[j];
      w.Lit("{\"ActorId\":");
      w.Int(s.ActorId);
      w.Lit(",\"Limbs\":[");
      for (std::size_t k = 0; k < s.Limbs.size(); ++k) {
        // One call covers a whole limb: its punctuation and names take 58 characters with the
        // comma, within the 128 that kPieceRoom allows besides the six floats. A longer member
        // name or a new member must still fit there.
        w.Room(Writer::kPieceRoom);
        if (k) w.Put(',');
        w.Lit("{\"Position\":");
        w.Vec3(s.Limbs[k].Position);
        w.Lit(",\"Rotation\":");
        w.Vec3(s.Limbs[k].Rotation);
        w.Put('}');
      }
      // The last limb may have used up its room, so the closing brackets ask for their own. The
      // frame and the record below do the same.
      w.Room(Writer::kPieceRoom);
      w.Lit("]}");
    }
    w.Room(Writer::kPieceRoom);
    w.Lit("]}");
  }
  w.Room(Writer::kPieceRoom);
  w.Lit("],\"Owner\":");
  w.Raw(ownerJson);
  w.Put('}');
  w.Flush();
}

// The JSON library escapes the text and throws when it is not valid UTF-8. That becomes an
// engine::Error, the type EncodeReplay catches.
std::string StringJson(const std::string& s) {
  try {
    return nlohmann::json(s).dump();
  } catch (const std::exception& e) {
    throw engine::Error(std::string("replay: cannot write a string: ") + e.what());
  }
}

// Gathers the bits of all bytes and tests the top one at the end, without leaving the loop early.
// Empty text counts as ASCII.
bool Ascii(const std::string& text) {
  unsigned char any = 0;
  for (char c : text) any |= static_cast<unsigned char>(c);
  return any < 0x80;
}

// ---- Reading ----

class Parser {
 public:
  // The parser only points into the text, which must outlive it. One parser reads one record:
  // position, depth and error are not reset.
  Parser(const char16_t* begin, const char16_t* end) : p_(begin), end_(end) {}

  // Members may come in any order, unknown ones are skipped, and absent ones keep the value `r`
  // already has. A member given twice takes the last value, since the strings and lists are
  // cleared before they are filled.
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
  // Keeps the first reason only, so that callers passing the failure up cannot replace it. Returns
  // false to allow `return Fail(...)`.
  bool Fail(const char* why) {
    if (error_.empty()) error_ = why;
    return false;
  }
  void Ws() {
    while (p_ != end_ && (*p_ == u' ' || *p_ == u'\n' || *p_ == u'\r' || *p_ == u'\t')) ++p_;
  }
  // Skips white space, then consumes `c` only if it comes next; otherwise the position stays on
  // the character found.
  bool Take(char16_t c) {
    Ws();
    if (p_ != end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Objects and arrays nest by recursion, so this limit also bounds the call stack. Each
  // successful way out of Object and Array lowers the depth again; a failure ends the whole parse,
  // so there it may stay raised.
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
      // After a comma the loop demands another key, so a trailing comma as in {"x":1,} fails with
      // "expected a string".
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
      // Tested before the frame is added: exactly kMaxReplayFrames frames pass, and one more fails
      // without growing the list. States and Limbs keep their limits the same way.
      if (frames.size() >= kMaxReplayFrames) return Fail("too many frames");
      // The reference stays valid while the frame is read, because the list grows again only at
      // the next element.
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
    // As many as the last state had (every state of a recording has the same).
    limbs.reserve(lastLimbs_);
    return Array([&] {
      if (limbs.size() >= kMaxReplayLimbs) return Fail("too many limbs in an actor state");
      ReplayLimb& l = limbs.emplace_back();
      return Object([&](const std::string& key) {
        if (key == "Position") return Vec3(l.Position);
        if (key == "Rotation") return Vec3(l.Rotation);
        return SkipValue();
      });
    }) && (lastLimbs_ = limbs.size(), true);
  }

  // Takes {"x":1,"y":2,"z":3} as well as [1,2,3]. Unlike the other objects of the record, a vector
  // refuses members it does not know.
  bool Vec3(engine::Vec3& v) {
    // A member given twice takes the last value whole, members it lacks at their defaults.
    v = engine::Vec3(0.0f);
    if (p_ != end_ && *p_ == u'[') {
      int i = 0;
      if (!Array([&] {
            // Refuses a fourth number before v[3] could be written. Too few, as in [1,2], leave i
            // at 2 and fail after the array.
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
    // A leading zero stands alone: of 01 only the 0 is taken, and the caller then fails on the 1
    // where it expects a comma or a bracket.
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

  // For example, -12.5 followed by a comma gives m = 125, digits = 3 and scale = -1, so d = 125 /
  // 10 = 12.5, then negated.
  bool Number(double& d) {
    // Most numbers (a float's shortest digits) are exact in a double's mantissa with a
    // small power of ten: one correctly rounded product or quotient gives what from_chars
    // would. The rest, and every malformed one, go through the text.
    const char16_t* const start = p_;
    const char16_t* q = p_;
    const bool negative = q != end_ && *q == u'-';
    if (negative) ++q;
    uint64_t m = 0;
    int digits = 0, scale = 0;
    auto digit = [&] { return q != end_ && *q >= u'0' && *q <= u'9'; };
    const bool integer = digit();  // JSON has no number without its integer part
    if (integer && *q != u'0') {
      while (digit()) {
        // A long number may wrap m around. That does no harm, as it then has more than 15 digits
        // and m is not used.
        m = m * 10 + static_cast<uint64_t>(*q++ - u'0');
        ++digits;
      }
    } else if (integer) {
      ++q;  // a single leading zero
    }
    if (q != end_ && *q == u'.') {
      ++q;
      while (digit()) {
        // Zeros before the first significant digit do not count: 0.05 gives m = 5, digits = 1,
        // scale = -2.
        if (m != 0 || *q != u'0') ++digits;
        m = m * 10 + static_cast<uint64_t>(*q++ - u'0');
        --scale;
      }
    }
    // Fifteen digits stay below 2^53 and 10^22 is the largest power of ten a double holds exactly,
    // so the single division rounds once. An exponent, a digit after a leading zero, a point
    // without digits, or a number that ends the text goes the slower way.
    const bool plain = integer && q != end_ && *q != u'e' && *q != u'E' &&
                       !(*q >= u'0' && *q <= u'9') && q[-1] != u'.' && q[-1] != u'-' && digits <= 15 &&
                       scale >= -22 && q - start <= static_cast<std::ptrdiff_t>(sizeof num_);
    if (plain) {
      static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      d = static_cast<double>(m) / kPowers[-scale];
      // Negated after the division, so that -0.0 keeps its sign.
      if (negative) d = -d;
      p_ = q;
      if (std::fabs(d) > kMaxReplayMagnitude) return Fail("number out of range");
      return true;
    }
    p_ = start;
    std::string_view text;
    // The grammar comes first because from_chars alone would also take forms JSON does not have,
    // such as "inf" or "1.".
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
    // The value decides, not the spelling: 2.0 and 2e0 are whole numbers, 1.5 is not.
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
  // Reads a quoted string into UTF-8. The position must already be on the quote, as white space is
  // not skipped here. Length is counted in UTF-16 units, not in the bytes of `out`.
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
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(p_ - run));
        char* o = out.data() + at;
        for (const char16_t* c = run; c != p_; ++c) *o++ = static_cast<char>(*c);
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
      // A high surrogate needs its low half right after it; either may be written raw or as an
      // escape. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600, counted as two units.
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

  // Skipped values are still checked for grammar, nesting and string length. Numbers are not
  // converted, so the magnitude limit does not apply to them.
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
  // Compares just the word's own length; letters that follow, as in nullx, fail in the caller,
  // which expects a comma or a bracket.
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
  // One key buffer for all objects, nested ones included, which saves a string per member. A
  // member function must therefore finish with its key before reading the value.
  std::string key_;
  std::size_t lastLimbs_ = 0;
  char num_[64];
};

}  // namespace

std::string ReplayJson(const Replay& replay) {
  const std::string task = StringJson(replay.Task), owner = StringJson(replay.Owner);
  std::string json;
  // On the heap, since a Writer carries its 16 KB buffer inside it.
  auto writer = std::make_unique<Writer>(
      [](void* context, const char* text, std::size_t size) { static_cast<std::string*>(context)->append(text, size); },
      &json);
  WriteReplay(replay, task, owner, *writer);
  return json;
}

// ASCII bytes equal their UTF-16 units, so they are widened directly; other text goes through the
// real conversion.
std::u16string ReplayText(const Replay& replay) {
  const std::string json = ReplayJson(replay);
  std::u16string units;
  if (Ascii(json)) {
    units.resize(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) units[i] = static_cast<char16_t>(json[i]);
  } else if (!engine::io::Utf8ToUtf16(json, units)) {
    throw engine::Error("replay: text is not UTF-8");
  }
  return units;
}

std::size_t MostRecordedFrames(std::size_t states, std::size_t limbs) {
  // Two bytes a character; a frame's text as the encoder's room for it counts it, and room
  // for the members around the frames (the task code and owner at their longest).
  const std::size_t frameBytes = 2 * (32 + states * (64 + limbs * (64 + 6 * kLongestFloatText)));
  const std::size_t around = 2 * (128 + 12 * kMaxReplayStringUnits);
  return std::min(kMaxReplayFrames, (kMaxReplayFileBytes - around) / frameBytes);
}

// Returns false, with a warning logged, if a string cannot be written as JSON. DecodeReplay reads
// the output of both branches with the same routine, so the two must lay out the bytes alike.
bool EncodeReplay(const Replay& replay, std::string_view slotKey, std::vector<uint8_t>& out) {
  // Only the strings can bring other characters; numbers and names are ASCII.
  if (!Ascii(replay.Task) || !Ascii(replay.Owner)) {
    std::string json;
    try {
      json = ReplayJson(replay);
    } catch (const engine::Error& e) {
      engine::Log::Warning(e.what());
      return false;
    }
    std::u16string units;
    if (!engine::io::Utf8ToUtf16(json, units)) return false;
    IO::ApplyKeyedTransform(units, slotKey);
    // `out` is replaced only here, so a failure in this branch leaves its old content. The ASCII
    // branch below clears it at the start.
    out = engine::io::Utf16ToLeBytes(units);
    return true;
  }
  // Plain ASCII text: each piece widened, transformed and laid out little-endian as it
  // is written, while it is still in the cache.
  struct Bytes {
    std::vector<uint8_t>& out;
    const std::vector<char16_t> pattern;
    // Units written so far. It carries the place in the pattern from one piece to the next;
    // starting each piece at zero would garble everything after the first.
    std::size_t units = 0;
  } bytes{out, IO::KeyedTransformPattern(slotKey)};
  out.clear();
  // Room for the longest text the record can give, so the bytes are never moved.
  std::size_t most = 128 + 6 * (replay.Task.size() + replay.Owner.size()) + 32 * replay.Frames.size();
  for (const ReplayFrame& f : replay.Frames)
    for (const ActorState& s : f.ActorStates) most += 64 + s.Limbs.size() * (64 + 6 * kLongestFloatText);
  out.reserve(2 * most);
  auto writer = std::make_unique<Writer>(
      [](void* context, const char* text, std::size_t size) {
        auto& b = *static_cast<Bytes*>(context);
        const std::size_t at = b.out.size();
        b.out.resize(at + 2 * size);
        IO::WidenTransformed(text, size, b.pattern, b.out.data() + at, b.units);
        b.units += size;
      },
      &bytes);
  try {
    WriteReplay(replay, StringJson(replay.Task), StringJson(replay.Owner), *writer);
  } catch (const engine::Error& e) {
    engine::Log::Warning(e.what());
    return false;
  }
  return true;
}

// Returns a record only if the whole text parsed, never a partly filled one. `error` may be null
// and is written only on failure.
std::optional<Replay> ParseReplay(std::u16string_view text, std::string* error) {
  Parser parser(text.data(), text.data() + text.size());
  Replay r;
  if (!parser.ReadReplay(r)) {
    if (error) *error = parser.Error();
    return std::nullopt;
  }
  return r;
}

engine::io::FileResult ReadReplayFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size only serves to reserve memory, cut to the limit so that a huge file cannot ask for
  // more. If it cannot be had, the read goes ahead and gives the result.
  if (!ec) bytes.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxReplayFileBytes)));
  return engine::io::ReadFile(path, bytes, kMaxReplayFileBytes);
}

// Empty input passes both size checks and then fails in the parser with "expected an object".
std::optional<Replay> DecodeReplay(const uint8_t* data, std::size_t size, std::string_view slotKey,
                                   std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Replay> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (size > kMaxReplayFileBytes) return fail("file too large");
  // Each UTF-16 unit is two bytes, so an odd size cannot be a whole text.
  if (size % 2) return fail("odd number of bytes");
  std::u16string units(size / 2, u'\0');
  IO::ReadTransformed(data, units.size(), IO::KeyedTransformPattern(slotKey), units.data());
  return ParseReplay(units, error);
}

// Gives <dataPath>/<slotKey>_replay_<taskCode>, or nothing if the folder is empty or either part
// breaks its naming rule. Both parts are checked before they enter the name, and the finished path
// must still lie under the folder.
std::optional<std::string> ReplayPath(const std::string& dataPath, std::string_view slotKey,
                                      std::string_view taskCode) {
  if (dataPath.empty() || !IO::IsValidSlotKey(slotKey) || !IO::IsValidTaskCode(taskCode)) return std::nullopt;
  std::string path = dataPath + "/" + std::string(slotKey) + "_replay_" + std::string(taskCode);
  if (!engine::io::IsUnder(dataPath, path)) return std::nullopt;
  return path;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
