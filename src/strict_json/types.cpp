/*
 * Reads JSON scalars and untyped JSON trees strictly, and builds the wording of the errors that
 * come out of it. The type implementations have two ways in: `read` pulls from a `Parser` over
 * text, `from_value` takes an already parsed JSON value, and for numbers both end in the same
 * `accept`, so range and kind rules match. Failures travel as thrown `Failure` objects; catch
 * blocks on the way up settle the position and prepend path segments, so a path is built from the
 * innermost value outwards. The small factory functions near the end hand out shared instances of
 * the implementations.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "strict_json/strict_json.h"

namespace hm::strict_json {

// --- texts -----------------------------------------------------------------------------------

std::string Error::text() const {
  if (!has_position()) return message;
  return message + " at line " + std::to_string(position.line) + " column " + std::to_string(position.column);
}

// A path made only of unknown segments yields an empty string, which `text_with_path` takes as
// having no path to show. Otherwise key `a`, index 2, key `b` gives `a[2].b`, and an unknown
// segment among named ones shows as `?`.
std::string Error::path_text() const {
  bool named = false;
  for (const auto& s : path)
    if (s.kind != PathSegment::unknown) named = true;
  if (!named) return {};
  std::string out;
  const char* separator = "";
  for (const auto& s : path) {
    switch (s.kind) {
      case PathSegment::index:
        // An index attaches straight to what precedes it, so the pending separator is skipped
        // here; it is still set to a dot afterwards for a following key.
        out += "[" + std::to_string(s.at) + "]";
        break;
      case PathSegment::key:
        out += separator;
        out += s.name;
        break;
      case PathSegment::unknown:
        out += separator;
        out += "?";
        break;
    }
    separator = ".";
  }
  return out;
}

std::string Error::text_with_path() const {
  std::string p = path_text();
  if (p.empty()) return text();
  return p + ": " + text();
}

// Writes the shortest digits that read back to the same double, in plain notation with no
// exponent. A whole number gets no fraction, so 1.0 becomes `1` and 1.5e3 becomes `1500`.
std::string format_double(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Comparing with 0 also matches negative zero, so the sign bit has to be asked for separately.
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  // The shortest scientific form of a double takes at most 24 characters, so 64 bytes suffice and
  // the error code in `r` is not consulted.
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string sci(buf, r.ptr);
  // d[.ddd]e[+-]XX
  std::string out;
  size_t i = 0;
  if (sci[0] == '-') {
    out.push_back('-');
    i = 1;
  }
  // NaN and infinities have returned above, so an exponent is present and `e` is a valid index.
  size_t e = sci.find('e');
  std::string digits;
  for (size_t k = i; k < e; ++k)
    if (sci[k] != '.') digits.push_back(sci[k]);
  int exp = std::stoi(sci.substr(e + 1));
  // value = 0.d1d2d3... * 10^(exp+1)
  int point = exp + 1;  // digits before the decimal point
  // Example: 0.00125 arrives as `1.25e-03`, so digits are `125` and point is -2; two zeros go
  // between `0.` and the digits.
  if (point <= 0) {
    out += "0.";
    out.append(static_cast<size_t>(-point), '0');
    out += digits;
  } else if (static_cast<size_t>(point) >= digits.size()) {
    // The point falls at or after the last digit, so only zeros are needed: digits `15` with point
    // 4 give `1500`.
    out += digits;
    out.append(static_cast<size_t>(point) - digits.size(), '0');
  } else {
    // The point falls inside the digits: `125` with point 2 is split into `12.5`.
    out += digits.substr(0, static_cast<size_t>(point));
    out += '.';
    out += digits.substr(static_cast<size_t>(point));
  }
  return out;
}

std::string describe_number(const Number& n) {
  switch (n.kind) {
    case Number::u64: return "integer `" + std::to_string(n.u) + "`";
    case Number::i64: return "integer `" + std::to_string(n.i) + "`";
    case Number::f64: return "floating point `" + format_double(n.f) + "`";
  }
  return {};
}

namespace {

// Both ends are inclusive.
struct CodeRange {
  uint32_t first, last;
};
// The lookup below is a binary search, so entries must be sorted by `first` and must not overlap.
constexpr CodeRange kEscapedRanges[] = {
#include "strict_json/escape_ranges.inc"
};

// Characters written as \u{...} when a found string is described: control characters and the
// non-ASCII ones of the table above.
bool escape_as_unicode(uint32_t c) {
  if (c < 0x20 || c == 0x7F) return true;
  if (c < 0x80) return false;
  const CodeRange* end = kEscapedRanges + sizeof(kEscapedRanges) / sizeof(kEscapedRanges[0]);
  // Finds the first range that starts after `c`; the one before it is then the only range that can
  // hold `c`. If there is none before it, `c` lies below the whole table.
  const CodeRange* it = std::upper_bound(kEscapedRanges, end, c, [](uint32_t v, const CodeRange& r) { return v < r.first; });
  return it != kEscapedRanges && c <= (it - 1)->last;
}

// Decodes one code point and moves `i` past it. The input is expected to be UTF-8 already, since
// lead and continuation bytes are not checked. Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
uint32_t decode_utf8(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  uint32_t cp = c & (len == 4 ? 0x07 : len == 3 ? 0x0F : 0x1F);
  // The bound on `s.size()` stops reads past the end of a cut-off sequence. `i` still advances by
  // the full length and may then exceed the size, which the `<` test in the caller's loop copes
  // with.
  for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

}  // namespace

std::string describe_string(std::string_view s) {
  std::string out = "string \"";
  size_t i = 0;
  while (i < s.size()) {
    size_t start = i;
    uint32_t c = decode_utf8(s, i);
    switch (c) {
      // `continue` goes on with the enclosing while loop, so a character with a short escape skips
      // the code after the switch.
      case 0: out += "\\0"; continue;
      case '\t': out += "\\t"; continue;
      case '\r': out += "\\r"; continue;
      case '\n': out += "\\n"; continue;
      case '\\': out += "\\\\"; continue;
      case '"': out += "\\\""; continue;
      default: break;
    }
    if (escape_as_unicode(c)) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "\\u{%x}", c);
      out += buf;
    } else {
      // Copies the original bytes of the character instead of encoding the code point again.
      out.append(s.substr(start, i - start));
    }
  }
  out += "\"";
  return out;
}

namespace detail {

// Numbers and strings are worded through the same helpers as `describe_number` uses or
// `describe_string` itself, while arrays and objects are named by kind only, without their
// contents.
std::string describe_value(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return v.get<bool>() ? "boolean `true`" : "boolean `false`";
    case nlohmann::json::value_t::number_unsigned: return "integer `" + std::to_string(v.get<uint64_t>()) + "`";
    case nlohmann::json::value_t::number_integer: return "integer `" + std::to_string(v.get<int64_t>()) + "`";
    case nlohmann::json::value_t::number_float: return "floating point `" + format_double(v.get<double>()) + "`";
    case nlohmann::json::value_t::string: return describe_string(v.get_ref<const std::string&>());
    case nlohmann::json::value_t::array: return "sequence";
    case nlohmann::json::value_t::object: return "map";
    case nlohmann::json::value_t::binary: return "byte array";
    case nlohmann::json::value_t::discarded: return "unit";
  }
  return "unit";
}

void invalid_type_value(const nlohmann::json& v, std::string_view expected) {
  throw_data("invalid type: " + describe_value(v) + ", expected " + std::string(expected));
}

// One name stands alone, two are joined by `or`, and longer lists read like "one of `a`, `b`,
// `c`".
std::string one_of(const std::vector<std::string>& names) {
  if (names.size() == 1) return "`" + names[0] + "`";
  if (names.size() == 2) return "`" + names[0] + "` or `" + names[1] + "`";
  std::string out = "one of ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += ", ";
    out += "`" + names[i] + "`";
  }
  return out;
}

}  // namespace detail

// --- scalars ---------------------------------------------------------------------------------

namespace {

using detail::Failure;
using detail::throw_data;

// Number from text: '-' or a digit starts it, anything else is the wrong type.
template <typename Accept>
void read_number(Parser& p, std::string_view expected, Accept accept) {
  int c = p.parse_whitespace();
  // End of input is raised before the try block, so `fix_position` is not applied to it here.
  if (c == -1) p.peek_error(Code::eof_while_parsing_value);
  try {
    if (c == '-' || (c >= '0' && c <= '9')) {
      accept(p.parse_number_value());
    } else {
      p.invalid_type(expected);
    }
  } catch (Failure& f) {
    // `accept` has no access to the parser, so a range or kind error thrown there can only be tied
    // to a place in the text here.
    p.fix_position(f.error);
    throw;
  }
}

Number number_of(const nlohmann::json& v, std::string_view expected) {
  Number n;
  switch (v.type()) {
    case nlohmann::json::value_t::number_unsigned:
      n.kind = Number::u64;
      n.u = v.get<uint64_t>();
      break;
    case nlohmann::json::value_t::number_integer: {
      int64_t i = v.get<int64_t>();
      // A non-negative signed integer is turned into `u64`, so from this function the `i64` kind
      // means a negative number. The `accept` methods can then reject or take it without looking
      // at the sign.
      if (i >= 0) {
        n.kind = Number::u64;
        n.u = static_cast<uint64_t>(i);
      } else {
        n.kind = Number::i64;
        n.i = i;
      }
      break;
    }
    case nlohmann::json::value_t::number_float:
      n.kind = Number::f64;
      n.f = v.get<double>();
      break;
    default:
      // This call has to throw; returning would hand back a `Number` that was never filled in.
      detail::invalid_type_value(v, expected);
  }
  return n;
}

template <typename U>
struct UnsignedImpl final : detail::TypeImpl<U> {
  std::string name;
  explicit UnsignedImpl(std::string n) : name(std::move(n)) {}
  std::string expected() const override { return name; }
  // An integer outside the range is an invalid value, while a floating point number is an invalid
  // type even when it is whole. For u16, 70000 is reported as "invalid value: integer `70000`,
  // expected u16", and 1.5 as "invalid type: floating point `1.5`, expected u16".
  U accept(const Number& n) const {
    if (n.kind == Number::u64) {
      if (n.u <= std::numeric_limits<U>::max()) return static_cast<U>(n.u);
      throw_data("invalid value: " + describe_number(n) + ", expected " + name);
    }
    if (n.kind == Number::i64) throw_data("invalid value: " + describe_number(n) + ", expected " + name);
    throw_data("invalid type: " + describe_number(n) + ", expected " + name);
  }
  void read(Parser& p, U& out) const override {
    // The assignment happens after `accept` returns, so a rejected number leaves `out` as it was.
    read_number(p, name, [&](const Number& n) { out = accept(n); });
  }
  void from_value(const nlohmann::json& v, U& out) const override { out = accept(number_of(v, name)); }
};

struct I64Impl final : detail::TypeImpl<int64_t> {
  std::string expected() const override { return "i64"; }
  int64_t accept(const Number& n) const {
    if (n.kind == Number::i64) return n.i;
    if (n.kind == Number::u64) {
      // The comparison is done unsigned, before the cast, so 9223372036854775808 is refused
      // instead of wrapping to a negative number.
      if (n.u <= static_cast<uint64_t>(INT64_MAX)) return static_cast<int64_t>(n.u);
      throw_data("invalid value: " + describe_number(n) + ", expected i64");
    }
    throw_data("invalid type: " + describe_number(n) + ", expected i64");
  }
  void read(Parser& p, int64_t& out) const override {
    read_number(p, "i64", [&](const Number& n) { out = accept(n); });
  }
  void from_value(const nlohmann::json& v, int64_t& out) const override { out = accept(number_of(v, "i64")); }
};

template <typename F>
struct FloatImpl final : detail::TypeImpl<F> {
  std::string name;
  explicit FloatImpl(std::string n) : name(std::move(n)) {}
  std::string expected() const override { return name; }
  // Integers are accepted too and may be rounded: 16777217 read as a float becomes 16777216.
  static F accept(const Number& n) {
    switch (n.kind) {
      case Number::u64: return static_cast<F>(n.u);
      case Number::i64: return static_cast<F>(n.i);
      case Number::f64: return static_cast<F>(n.f);
    }
    return 0;
  }
  void read(Parser& p, F& out) const override {
    read_number(p, name, [&](const Number& n) { out = accept(n); });
  }
  void from_value(const nlohmann::json& v, F& out) const override { out = accept(number_of(v, name)); }
};

struct BoolImpl final : detail::TypeImpl<bool> {
  std::string expected() const override { return "a boolean"; }
  void read(Parser& p, bool& out) const override {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c == 't') {
        // The first letter has only been peeked at, so it is consumed before `parse_ident` matches
        // the rest of the word.
        p.eat_char();
        p.parse_ident("rue");
        out = true;
      } else if (c == 'f') {
        p.eat_char();
        p.parse_ident("alse");
        out = false;
      } else {
        p.invalid_type("a boolean");
      }
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }
  void from_value(const nlohmann::json& v, bool& out) const override {
    if (!v.is_boolean()) detail::invalid_type_value(v, "a boolean");
    out = v.get<bool>();
  }
};

struct StringImpl final : detail::TypeImpl<std::string> {
  std::string expected() const override { return "a string"; }
  void read(Parser& p, std::string& out) const override {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      if (c != '"') p.invalid_type("a string");
      // The opening quote must be gone before `parse_str_into`, which reads from the first
      // character of the contents.
      p.eat_char();
      p.parse_str_into(out);
    } catch (Failure& f) {
      p.fix_position(f.error);
      throw;
    }
  }
  void from_value(const nlohmann::json& v, std::string& out) const override {
    if (!v.is_string()) detail::invalid_type_value(v, "a string");
    out = v.get_ref<const std::string&>();
  }
};

// Any value, as a generic JSON value reader does it (depth-limited, keys: last one wins).
struct AnyImpl final : detail::TypeImpl<nlohmann::json> {
  std::string expected() const override { return "any valid JSON value"; }

  // Recursive descent that picks the branch from the next byte, which `parse_whitespace` returns
  // without consuming. It is static so that `validate_value` can call it without an instance.
  static void read_any(Parser& p, nlohmann::json& out) {
    int c = p.parse_whitespace();
    if (c == -1) p.peek_error(Code::eof_while_parsing_value);
    try {
      switch (c) {
        case 'n':
          p.eat_char();
          p.parse_ident("ull");
          out = nullptr;
          return;
        case 't':
          p.eat_char();
          p.parse_ident("rue");
          out = true;
          return;
        case 'f':
          p.eat_char();
          p.parse_ident("alse");
          out = false;
          return;
        case '-':
        case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
          Number n = p.parse_number_value();
          if (n.kind == Number::u64) {
            out = n.u;
          } else if (n.kind == Number::i64) {
            out = n.i;
          } else {
            out = n.f;
          }
          return;
        }
        case '"':
          p.eat_char();
          out = std::string();
          p.parse_str_into(out.get_ref<std::string&>());
          return;
        case '[': {
          // Stands outside the inner try, so a failure thrown here does not run `leave_nested` for
          // a level that was not entered.
          p.enter_nested();
          out = nlohmann::json::array();
          try {
            bool first = true;
            for (size_t index = 0;; ++index) {
              if (!detail::next_element(p, first)) break;
              try {
                // Appends a placeholder and reads into it in place, which spares a move of the
                // finished element.
                out.push_back(nullptr);
                read_any(p, out.back());
              } catch (Failure& f) {
                // Segments go to the front because the innermost handler runs first. For
                // `{"a":[1,x]}` index 1 is added here, then key `a` one level up, giving `a[1]`. A
                // failure in `next_element` lies outside this try and gets no index.
                detail::push_front(f.error, detail::index_segment(index));
                throw;
              }
            }
          } catch (Failure&) {
            // Restores the nesting depth on the failure path as well, then rethrows the original
            // error so that it stays the one reported.
            p.leave_nested();
            p.end_seq_quiet();
            throw;
          }
          p.leave_nested();
          p.end_seq();
          return;
        }
        case '{': {
          p.enter_nested();
          out = nlohmann::json::object();
          try {
            bool first = true;
            for (;;) {
              std::string key;
              try {
                c = p.parse_whitespace();
                // Leaves the loop with the closing brace still unread, for `end_map` to deal with.
                if (c == '}') break;
                // A comma counts as a separator only after the first entry. In `{,` it falls
                // through to the key check and is reported as `key_must_be_a_string`.
                if (c == ',' && !first) {
                  p.eat_char();
                  c = p.parse_whitespace();
                } else if (c == -1) {
                  p.peek_error(Code::eof_while_parsing_object);
                } else if (first) {
                  first = false;
                } else {
                  p.peek_error(Code::expected_object_comma_or_end);
                }
                if (c == '"') {
                  p.eat_char();
                  key.assign(p.parse_str());
                } else if (c == '}') {
                  // Reached only after a comma, since a brace without one has already ended the
                  // loop.
                  p.peek_error(Code::trailing_comma);
                } else if (c == -1) {
                  p.peek_error(Code::eof_while_parsing_value);
                } else {
                  p.peek_error(Code::key_must_be_a_string);
                }
              } catch (Failure& f) {
                // The key is not known yet, so the path gets an unknown segment, printed as `?` if
                // another segment is named.
                detail::push_front(f.error, detail::unknown_segment());
                throw;
              }
              // Sits between the two try blocks, so a failure at the colon adds no segment for
              // this entry.
              p.parse_object_colon();
              try {
                nlohmann::json value;
                read_any(p, value);
                // Assigning through `[]` makes a repeated key overwrite the earlier value. The
                // value is complete by now, so a failed read adds no entry.
                out[key] = std::move(value);
              } catch (Failure& f) {
                detail::push_front(f.error, detail::key_segment(key));
                throw;
              }
            }
          } catch (Failure&) {
            p.leave_nested();
            p.end_map_quiet();
            throw;
          }
          p.leave_nested();
          p.end_map();
          return;
        }
        default:
          p.peek_error(Code::expected_some_value);
      }
    } catch (Failure& f) {
      // Nested calls rethrow through here, so the same error passes this handler once per
      // enclosing level.
      p.fix_position(f.error);
      throw;
    }
  }

  void read(Parser& p, nlohmann::json& out) const override { read_any(p, out); }
  void from_value(const nlohmann::json& v, nlohmann::json& out) const override { out = v; }
};

}  // namespace

// The static local is built once, on first use, with initialization that is thread-safe in C++;
// callers get a copy of the `Type`. The factories below work the same way.
Type<uint16_t> u16() {
  static const Type<uint16_t> t(std::make_shared<UnsignedImpl<uint16_t>>("u16"));
  return t;
}
Type<uint32_t> u32() {
  static const Type<uint32_t> t(std::make_shared<UnsignedImpl<uint32_t>>("u32"));
  return t;
}
Type<uint64_t> u64() {
  static const Type<uint64_t> t(std::make_shared<UnsignedImpl<uint64_t>>("u64"));
  return t;
}
Type<int64_t> i64() {
  static const Type<int64_t> t(std::make_shared<I64Impl>());
  return t;
}
Type<float> f32() {
  static const Type<float> t(std::make_shared<FloatImpl<float>>("f32"));
  return t;
}
Type<double> f64() {
  static const Type<double> t(std::make_shared<FloatImpl<double>>("f64"));
  return t;
}
Type<bool> boolean() {
  static const Type<bool> t(std::make_shared<BoolImpl>());
  return t;
}
Type<std::string> string() {
  static const Type<std::string> t(std::make_shared<StringImpl>());
  return t;
}
Type<nlohmann::json> any() {
  static const Type<nlohmann::json> t(std::make_shared<AnyImpl>());
  return t;
}

namespace detail {

// Checks one value by reading it fully and dropping the result. Whitespace is skipped before the
// offset is taken, so the returned start is that of the value itself, and the parser ends up just
// behind it.
size_t validate_value(Parser& p) {
  p.parse_whitespace();
  size_t start = p.offset();
  nlohmann::json scratch;
  AnyImpl::read_any(p, scratch);
  return start;
}

// Moves the error out, so the failure must not be used for its contents afterwards.
Error to_error(Failure&& f) { return std::move(f.error); }

}  // namespace detail

Result<nlohmann::json> parse(std::string_view text) { return read(any(), text); }

}  // namespace hm::strict_json
