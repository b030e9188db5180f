/*
 * Reads JSON text strictly through one cursor, pos_, which the methods move forward as they accept
 * bytes. The parse methods build values: strings come back as views, and numbers pass along a
 * chain that gathers a significand and a decimal exponent and ends in an integer or in
 * f64_from_parts. The ignore methods walk over a value without building it. Failures are thrown as
 * detail::Failure, with the place computed from pos_ at that moment, so whether a byte is consumed
 * before or after its check decides the reported column.
 */
#include "strict_json/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "text/percent.h"
#include "text/utf8.h"

namespace hm::strict_json {

namespace {

// The index is the exponent: kPow10[3] is 1e3. The table ends at 1e308, the largest power of ten a
// double holds, so f64_from_parts must split larger exponents.
constexpr double kPow10[] = {
    1e000, 1e001, 1e002, 1e003, 1e004, 1e005, 1e006, 1e007, 1e008, 1e009, 1e010, 1e011, 1e012, 1e013,
    1e014, 1e015, 1e016, 1e017, 1e018, 1e019, 1e020, 1e021, 1e022, 1e023, 1e024, 1e025, 1e026, 1e027,
    1e028, 1e029, 1e030, 1e031, 1e032, 1e033, 1e034, 1e035, 1e036, 1e037, 1e038, 1e039, 1e040, 1e041,
    1e042, 1e043, 1e044, 1e045, 1e046, 1e047, 1e048, 1e049, 1e050, 1e051, 1e052, 1e053, 1e054, 1e055,
    1e056, 1e057, 1e058, 1e059, 1e060, 1e061, 1e062, 1e063, 1e064, 1e065, 1e066, 1e067, 1e068, 1e069,
    1e070, 1e071, 1e072, 1e073, 1e074, 1e075, 1e076, 1e077, 1e078, 1e079, 1e080, 1e081, 1e082, 1e083,
    1e084, 1e085, 1e086, 1e087, 1e088, 1e089, 1e090, 1e091, 1e092, 1e093, 1e094, 1e095, 1e096, 1e097,
    1e098, 1e099, 1e100, 1e101, 1e102, 1e103, 1e104, 1e105, 1e106, 1e107, 1e108, 1e109, 1e110, 1e111,
    1e112, 1e113, 1e114, 1e115, 1e116, 1e117, 1e118, 1e119, 1e120, 1e121, 1e122, 1e123, 1e124, 1e125,
    1e126, 1e127, 1e128, 1e129, 1e130, 1e131, 1e132, 1e133, 1e134, 1e135, 1e136, 1e137, 1e138, 1e139,
    1e140, 1e141, 1e142, 1e143, 1e144, 1e145, 1e146, 1e147, 1e148, 1e149, 1e150, 1e151, 1e152, 1e153,
    1e154, 1e155, 1e156, 1e157, 1e158, 1e159, 1e160, 1e161, 1e162, 1e163, 1e164, 1e165, 1e166, 1e167,
    1e168, 1e169, 1e170, 1e171, 1e172, 1e173, 1e174, 1e175, 1e176, 1e177, 1e178, 1e179, 1e180, 1e181,
    1e182, 1e183, 1e184, 1e185, 1e186, 1e187, 1e188, 1e189, 1e190, 1e191, 1e192, 1e193, 1e194, 1e195,
    1e196, 1e197, 1e198, 1e199, 1e200, 1e201, 1e202, 1e203, 1e204, 1e205, 1e206, 1e207, 1e208, 1e209,
    1e210, 1e211, 1e212, 1e213, 1e214, 1e215, 1e216, 1e217, 1e218, 1e219, 1e220, 1e221, 1e222, 1e223,
    1e224, 1e225, 1e226, 1e227, 1e228, 1e229, 1e230, 1e231, 1e232, 1e233, 1e234, 1e235, 1e236, 1e237,
    1e238, 1e239, 1e240, 1e241, 1e242, 1e243, 1e244, 1e245, 1e246, 1e247, 1e248, 1e249, 1e250, 1e251,
    1e252, 1e253, 1e254, 1e255, 1e256, 1e257, 1e258, 1e259, 1e260, 1e261, 1e262, 1e263, 1e264, 1e265,
    1e266, 1e267, 1e268, 1e269, 1e270, 1e271, 1e272, 1e273, 1e274, 1e275, 1e276, 1e277, 1e278, 1e279,
    1e280, 1e281, 1e282, 1e283, 1e284, 1e285, 1e286, 1e287, 1e288, 1e289, 1e290, 1e291, 1e292, 1e293,
    1e294, 1e295, 1e296, 1e297, 1e298, 1e299, 1e300, 1e301, 1e302, 1e303, 1e304, 1e305, 1e306, 1e307,
    1e308,
};
constexpr size_t kPow10Count = sizeof(kPow10) / sizeof(kPow10[0]);

// Bytes that end the plain run of a string: the quote, the backslash and control characters.
struct EscapeTable {
  // Bytes from 0x80 up stay false and pass through the scan loops; parse_str_impl checks their
  // UTF-8 once, over the whole string.
  bool t[256] = {};
  constexpr EscapeTable() {
    for (int i = 0; i < 0x20; ++i) t[i] = true;
    t[static_cast<unsigned char>('"')] = true;
    t[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr EscapeTable kEscape;


}  // namespace

std::string_view code_message(Code code) {
  switch (code) {
    case Code::eof_while_parsing_list: return "EOF while parsing a list";
    case Code::eof_while_parsing_object: return "EOF while parsing an object";
    case Code::eof_while_parsing_string: return "EOF while parsing a string";
    case Code::eof_while_parsing_value: return "EOF while parsing a value";
    case Code::expected_colon: return "expected `:`";
    case Code::expected_list_comma_or_end: return "expected `,` or `]`";
    case Code::expected_object_comma_or_end: return "expected `,` or `}`";
    case Code::expected_some_ident: return "expected ident";
    case Code::expected_some_value: return "expected value";
    case Code::invalid_escape: return "invalid escape";
    case Code::invalid_number: return "invalid number";
    case Code::number_out_of_range: return "number out of range";
    case Code::invalid_unicode_code_point: return "invalid unicode code point";
    case Code::control_character_while_parsing_string:
      return "control character (\\u0000-\\u001F) found while parsing a string";
    case Code::key_must_be_a_string: return "key must be a string";
    case Code::lone_leading_surrogate_in_hex_escape: return "lone leading surrogate in hex escape";
    case Code::trailing_comma: return "trailing comma";
    case Code::trailing_characters: return "trailing characters";
    case Code::unexpected_end_of_hex_escape: return "unexpected end of hex escape";
    case Code::recursion_limit_exceeded: return "recursion limit exceeded";
  }
  return "";
}

Category code_category(Code code) {
  switch (code) {
    case Code::eof_while_parsing_list:
    case Code::eof_while_parsing_object:
    case Code::eof_while_parsing_string:
    case Code::eof_while_parsing_value:
      return Category::eof;
    default:
      return Category::syntax;
  }
}

namespace detail {
void throw_data(std::string message) {
  Failure f;
  f.error.category = Category::data;
  f.error.message = std::move(message);
  throw f;
}
}  // namespace detail

// Keeps a pointer into `text` and copies nothing, so the text must outlive the parser and the
// views it hands out.
Parser::Parser(std::string_view text, int depth_limit)
    : data_(reinterpret_cast<const unsigned char*>(text.data())), len_(text.size()), remaining_depth_(depth_limit) {}

Position Parser::position_of(size_t index) const {
  Position p{1, 0};
  const unsigned char* begin = data_;
  const unsigned char* end = data_ + std::min(index, len_);
  const unsigned char* line_start = begin;
  for (const unsigned char* q = begin; q < end;) {
    const void* nl = std::memchr(q, '\n', static_cast<size_t>(end - q));
    if (!nl) break;
    ++p.line;
    q = static_cast<const unsigned char*>(nl) + 1;
    line_start = q;
  }
  p.column = static_cast<size_t>(end - line_start);
  return p;
}

// For a byte already consumed: pos_ is just behind it, so the column is that byte's 1-based number
// in its line.
void Parser::error(Code code) const {
  detail::Failure f;
  f.error.category = code_category(code);
  f.error.message = std::string(code_message(code));
  f.error.position = position_of(pos_);
  throw f;
}

// For a byte only peeked at: the added 1 gives the column error() would give after consuming it.
// In `[1 2` the 2 at index 3 is reported at column 4. At the end of the text the clamp keeps the
// place at the last byte.
void Parser::peek_error(Code code) const {
  detail::Failure f;
  f.error.category = code_category(code);
  f.error.message = std::string(code_message(code));
  f.error.position = position_of(std::min(len_, pos_ + 1));
  throw f;
}

// A place set nearer to the fault is kept; only an error without one gets the current cursor.
void Parser::fix_position(Error& e) const {
  if (!e.has_position()) e.position = position_of(pos_);
}

Error Parser::positioned(std::string message, Category category) const {
  Error e;
  e.category = category;
  e.message = std::move(message);
  e.position = position_of(pos_);
  return e;
}

// The caller has consumed the first letter. "nul" fails as an early end, "nulx" as a wrong
// identifier; in "nullx" the x is left unread for whatever reads next.
void Parser::parse_ident(const char* rest) {
  for (const char* q = rest; *q; ++q) {
    int c = next_char();
    if (c == -1) error(Code::eof_while_parsing_value);
    if (c != static_cast<unsigned char>(*q)) error(Code::expected_some_ident);
  }
}

uint16_t Parser::decode_hex_escape() {
  if (pos_ + 4 > len_) {
    // Moves to the end first, so the error points there and not at the start of the digits.
    pos_ = len_;
    error(Code::eof_while_parsing_string);
  }
  uint16_t n = 0;
  for (int k = 0; k < 4; ++k) {
    int v = hm::text::hex_digit_value(static_cast<unsigned char>(data_[pos_]));
    // Advancing before the test makes the error's column that of the bad digit.
    ++pos_;
    if (v < 0) error(Code::invalid_escape);
    n = static_cast<uint16_t>((n << 4) + v);
  }
  return n;
}

void Parser::parse_escape() {
  // This local hides the member of the same name: the target is whichever buffer parse_str_impl is
  // filling, which may be the one given to parse_str_into.
  std::string& scratch_ = *escape_target_;
  int ch = next_char();
  if (ch == -1) error(Code::eof_while_parsing_string);
  switch (ch) {
    case '"': scratch_.push_back('"'); return;
    case '\\': scratch_.push_back('\\'); return;
    case '/': scratch_.push_back('/'); return;
    case 'b': scratch_.push_back('\b'); return;
    case 'f': scratch_.push_back('\f'); return;
    case 'n': scratch_.push_back('\n'); return;
    case 'r': scratch_.push_back('\r'); return;
    case 't': scratch_.push_back('\t'); return;
    case 'u': {
      uint16_t n1 = decode_hex_escape();
      if (n1 >= 0xDC00 && n1 <= 0xDFFF) error(Code::lone_leading_surrogate_in_hex_escape);
      if (n1 >= 0xD800 && n1 <= 0xDBFF) {
        int c = peek();
        if (c == -1) error(Code::eof_while_parsing_string);
        ++pos_;
        if (c != '\\') error(Code::unexpected_end_of_hex_escape);
        c = peek();
        if (c == -1) error(Code::eof_while_parsing_string);
        ++pos_;
        if (c != 'u') error(Code::unexpected_end_of_hex_escape);
        uint16_t n2 = decode_hex_escape();
        if (n2 < 0xDC00 || n2 > 0xDFFF) error(Code::lone_leading_surrogate_in_hex_escape);
        uint32_t cp = ((static_cast<uint32_t>(n1 - 0xD800) << 10) | (n2 - 0xDC00)) + 0x10000;
        hm::text::append_utf8(scratch_, cp);
        return;
      }
      hm::text::append_utf8(scratch_, n1);
      return;
    }
    default:
      error(Code::invalid_escape);
  }
}

// The opening quote must be consumed already. The view points into the text or, after an escape,
// into scratch_, so it may be used only until the next read into scratch_.
std::string_view Parser::parse_str() { return parse_str_impl(scratch_); }

// Without an escape the view points into the text and is copied here; with one the string was
// already built in `out`.
void Parser::parse_str_into(std::string& out) {
  std::string_view s = parse_str_impl(out);
  if (s.data() != out.data()) out.assign(s);
}

// `start` marks the first raw byte not yet copied. A string without escapes is returned as a view
// of the text and buf stays empty. For `a\nb` the first run "a" is copied, parse_escape adds the
// newline, `start` moves to b, and the closing quote appends "b".
std::string_view Parser::parse_str_impl(std::string& buf) {
  buf.clear();
  size_t start = pos_;
  bool copied = false;
  for (;;) {
    while (pos_ < len_ && !kEscape.t[data_[pos_]]) ++pos_;
    if (pos_ == len_) error(Code::eof_while_parsing_string);
    unsigned char c = data_[pos_];
    if (c == '"') {
      std::string_view out;
      if (!copied) {
        out = std::string_view(reinterpret_cast<const char*>(data_ + start), pos_ - start);
      } else {
        buf.append(reinterpret_cast<const char*>(data_ + start), pos_ - start);
        out = buf;
      }
      ++pos_;
      // pos_ is already past the closing quote, so the error is placed at the end of the string
      // and not at the offending byte.
      if (!hm::text::is_valid_utf8(out))
        error(Code::invalid_unicode_code_point);
      return out;
    }
    if (c == '\\') {
      if (!copied) {
        // First escape: size the buffer once for the rest of the string.
        size_t end = pos_;
        while (end < len_ && data_[end] != '"') end += data_[end] == '\\' ? 2 : 1;
        buf.reserve(std::min(end, len_) - start);
        copied = true;
      }
      buf.append(reinterpret_cast<const char*>(data_ + start), pos_ - start);
      ++pos_;
      escape_target_ = &buf;
      parse_escape();
      start = pos_;
    } else {
      ++pos_;
      error(Code::control_character_while_parsing_string);
    }
  }
}

void Parser::ignore_str() {
  for (;;) {
    while (pos_ < len_ && !kEscape.t[data_[pos_]]) ++pos_;
    if (pos_ == len_) error(Code::eof_while_parsing_string);
    unsigned char c = data_[pos_];
    if (c == '"') {
      ++pos_;
      return;
    }
    if (c == '\\') {
      ++pos_;
      int ch = next_char();
      if (ch == -1) error(Code::eof_while_parsing_string);
      switch (ch) {
        case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't':
          break;
        case 'u':
          decode_hex_escape();
          break;
        default:
          error(Code::invalid_escape);
      }
    } else {
      error(Code::control_character_while_parsing_string);
    }
  }
}

// --- numbers ---------------------------------------------------------------------------------

static bool overflow_u64(uint64_t a, uint64_t b) {
  // Tells whether a * 10 + b would exceed m without computing it. m / 10 is 1844674407370955161
  // and m % 10 is 5, so that a fits with digit 5 and not with 6.
  constexpr uint64_t m = UINT64_MAX;
  return a >= m / 10 && (a > m / 10 || b > m % 10);
}
static bool overflow_i32(int32_t a, int32_t b) {
  // The same test for exponents: 214748364 followed by 7 fits, followed by 8 it does not.
  constexpr int32_t m = INT32_MAX;
  return a >= m / 10 && (a > m / 10 || b > m % 10);
}

// The sign travels as a flag and the digits are gathered as a magnitude. A leading plus is not
// taken here and fails in parse_integer.
Number Parser::parse_number_value() {
  int c = peek();
  if (c == '-') {
    eat_char();
    return parse_integer(false);
  }
  return parse_integer(true);
}

Number Parser::parse_integer(bool positive) {
  int next = next_char();
  if (next == -1) error(Code::eof_while_parsing_value);
  if (next == '0') {
    int c = peek_or_null();
    // A leading zero must stand alone: "0", "0.5" and "0e1" pass, "01" does not.
    if (c >= '0' && c <= '9') peek_error(Code::invalid_number);
    return parse_number_tail(positive, 0);
  }
  if (next >= '1' && next <= '9') {
    uint64_t significand = static_cast<uint64_t>(next - '0');
    for (;;) {
      int c = peek_or_null();
      if (c >= '0' && c <= '9') {
        uint64_t digit = static_cast<uint64_t>(c - '0');
        // The digit that no longer fits is left unread for parse_long_integer to count.
        // 18446744073709551616 stops at 1844674407370955161 with the 6 ahead and becomes
        // 1844674407370955161e1, a double.
        if (overflow_u64(significand, digit)) {
          Number n;
          n.kind = Number::f64;
          n.f = parse_long_integer(positive, significand);
          return n;
        }
        eat_char();
        significand = significand * 10 + digit;
      } else {
        return parse_number_tail(positive, significand);
      }
    }
  }
  error(Code::invalid_number);
}

// Picks the kind: a fraction or an exponent makes f64, even for "1.0"; otherwise a number without
// a sign is u64 and a negative one is i64 while it fits.
Number Parser::parse_number_tail(bool positive, uint64_t significand) {
  Number n;
  int c = peek_or_null();
  if (c == '.') {
    n.kind = Number::f64;
    n.f = parse_decimal(positive, significand, 0);
  } else if (c == 'e' || c == 'E') {
    n.kind = Number::f64;
    n.f = parse_exponent(positive, significand, 0);
  } else if (positive) {
    n.kind = Number::u64;
    n.u = significand;
  } else {
    // A result that is not negative means i64 cannot hold the number. -9223372036854775808 still
    // fits, while one less wraps to a positive value and becomes f64. Zero lands there too, so
    // "-0" keeps its sign as -0.0.
    int64_t neg = static_cast<int64_t>(0 - significand);  // wrapping negation
    if (neg >= 0) {
      n.kind = Number::f64;
      n.f = -static_cast<double>(significand);
    } else {
      n.kind = Number::i64;
      n.i = neg;
    }
  }
  return n;
}

// Digits beyond the significand are dropped, each adding 1 to the exponent to keep the magnitude.
double Parser::parse_long_integer(bool positive, uint64_t significand) {
  int32_t exponent = 0;
  for (;;) {
    int c = peek_or_null();
    if (c >= '0' && c <= '9') {
      eat_char();
      ++exponent;
    } else if (c == '.') {
      return parse_decimal(positive, significand, exponent);
    } else if (c == 'e' || c == 'E') {
      return parse_exponent(positive, significand, exponent);
    } else {
      return f64_from_parts(positive, significand, exponent);
    }
  }
}

// The cursor is on the point. Each digit taken into the significand lowers the exponent by 1:
// 12.34 goes from 12 to 123 and 1234 with exponent -2.
double Parser::parse_decimal(bool positive, uint64_t significand, int32_t exponent_before) {
  eat_char();
  int32_t exponent_after = 0;
  for (;;) {
    int c = peek_or_null();
    if (!(c >= '0' && c <= '9')) break;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    if (overflow_u64(significand, digit)) return parse_decimal_overflow(positive, significand, exponent_before + exponent_after);
    eat_char();
    significand = significand * 10 + digit;
    --exponent_after;
  }
  // Zero here means no digit followed the point. "1." at the end of the text is an early end,
  // "1.x" an invalid number.
  if (exponent_after == 0) {
    if (peek() != -1) peek_error(Code::invalid_number);
    peek_error(Code::eof_while_parsing_value);
  }
  int32_t exponent = exponent_before + exponent_after;
  int c = peek_or_null();
  if (c == 'e' || c == 'E') return parse_exponent(positive, significand, exponent);
  return f64_from_parts(positive, significand, exponent);
}

// Unlike in parse_long_integer, the dropped digits leave the exponent alone: they lie behind the
// point and only refine a significand that is already full.
double Parser::parse_decimal_overflow(bool positive, uint64_t significand, int32_t exponent) {
  for (;;) {
    int c = peek_or_null();
    if (!(c >= '0' && c <= '9')) break;
    eat_char();
  }
  int c = peek_or_null();
  if (c == 'e' || c == 'E') return parse_exponent(positive, significand, exponent);
  return f64_from_parts(positive, significand, exponent);
}

// The cursor is on the e. At least one digit must follow the optional sign.
double Parser::parse_exponent(bool positive, uint64_t significand, int32_t starting_exp) {
  eat_char();
  bool positive_exp = true;
  int c = peek_or_null();
  if (c == '+') {
    eat_char();
  } else if (c == '-') {
    eat_char();
    positive_exp = false;
  }
  int next = next_char();
  if (next == -1) error(Code::eof_while_parsing_value);
  if (!(next >= '0' && next <= '9')) error(Code::invalid_number);
  int32_t exp = next - '0';
  for (;;) {
    c = peek_or_null();
    if (!(c >= '0' && c <= '9')) break;
    eat_char();
    int32_t digit = c - '0';
    if (overflow_i32(exp, digit)) return parse_exponent_overflow(positive, significand == 0, positive_exp);
    exp = exp * 10 + digit;
  }
  // Added in 64 bits, because two int32 values can leave the int32 range, then clamped. For 1.5e3
  // the significand is 15 and -1 + 3 gives 2, so the result is 1500.
  int64_t final_exp = positive_exp ? static_cast<int64_t>(starting_exp) + exp : static_cast<int64_t>(starting_exp) - exp;
  final_exp = std::clamp<int64_t>(final_exp, INT32_MIN, INT32_MAX);
  return f64_from_parts(positive, significand, static_cast<int32_t>(final_exp));
}

// The written exponent exceeds int32. Only a nonzero number with a positive exponent is out of
// range; 0e99999999999 and 1e-99999999999 are zero. The remaining digits are still consumed, so
// the cursor ends behind the number.
double Parser::parse_exponent_overflow(bool positive, bool zero_significand, bool positive_exp) {
  if (!zero_significand && positive_exp) error(Code::number_out_of_range);
  for (;;) {
    int c = peek_or_null();
    if (!(c >= '0' && c <= '9')) break;
    eat_char();
  }
  return positive ? 0.0 : -0.0;
}

double Parser::f64_from_parts(bool positive, uint64_t significand, int32_t exponent) {
  double f = static_cast<double>(significand);
  for (;;) {
    // Unsigned negation, because negating INT32_MIN, which the clamp in parse_exponent can
    // produce, would overflow an int32.
    uint32_t a = exponent < 0 ? static_cast<uint32_t>(0u - static_cast<uint32_t>(exponent)) : static_cast<uint32_t>(exponent);
    if (a < kPow10Count) {
      double pow = kPow10[a];
      if (exponent >= 0) {
        f *= pow;
        // The power is in the table but the product may not fit: 2e308 multiplies 2 by 1e308 and
        // gets infinity.
        if (std::isinf(f)) error(Code::number_out_of_range);
      } else {
        f /= pow;
      }
      break;
    }
    // Zero stays zero under any exponent, and this also ends the loop once the divisions below
    // have reached zero. Anything else times 1e309 or more is too large.
    if (f == 0.0) break;
    if (exponent >= 0) error(Code::number_out_of_range);
    // Very small numbers are scaled in steps: 5e-320 is divided by 1e308, which leaves exponent
    // -12, and then by 1e12.
    f /= 1e308;
    exponent += 308;
  }
  return positive ? f : -f;
}

// Any minus sign is already consumed. Only the grammar is checked and nothing is converted, so
// 1e999 can be skipped although reading it is out of range.
void Parser::ignore_integer() {
  int c = next_char();
  if (c == '0') {
    int d = peek_or_null();
    if (d >= '0' && d <= '9') peek_error(Code::invalid_number);
  } else if (c >= '1' && c <= '9') {
    for (;;) {
      int d = peek_or_null();
      if (!(d >= '0' && d <= '9')) break;
      eat_char();
    }
  } else {
    error(Code::invalid_number);
  }
  int d = peek_or_null();
  if (d == '.') {
    ignore_decimal();
  } else if (d == 'e' || d == 'E') {
    ignore_exponent();
  }
}

void Parser::ignore_decimal() {
  eat_char();
  bool digit = false;
  for (;;) {
    int c = peek_or_null();
    if (!(c >= '0' && c <= '9')) break;
    eat_char();
    digit = true;
  }
  if (!digit) peek_error(Code::invalid_number);
  int c = peek_or_null();
  if (c == 'e' || c == 'E') ignore_exponent();
}

void Parser::ignore_exponent() {
  eat_char();
  int c = peek_or_null();
  if (c == '+' || c == '-') eat_char();
  c = next_char();
  if (!(c >= '0' && c <= '9')) error(Code::invalid_number);
  for (;;) {
    int d = peek_or_null();
    if (!(d >= '0' && d <= '9')) break;
    eat_char();
  }
}

// --- skipping --------------------------------------------------------------------------------

void Parser::ignore_value() {
  // Works without recursion: `enclosing` is the innermost open container and frames_ holds those
  // around it, so nesting costs a byte each and no call stack. In `[1,{"a":2}]` the `{` pushes
  // `[`; the `}` pops it again, and the `]` then finds frames_ empty and returns.
  frames_.clear();
  int enclosing = 0;  // 0: none
  for (;;) {
    int peek = parse_whitespace();
    if (peek == -1) peek_error(Code::eof_while_parsing_value);
    int frame = 0;
    switch (peek) {
      case 'n': eat_char(); parse_ident("ull"); break;
      case 't': eat_char(); parse_ident("rue"); break;
      case 'f': eat_char(); parse_ident("alse"); break;
      case '-': eat_char(); ignore_integer(); break;
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        ignore_integer();
        break;
      case '"': eat_char(); ignore_str(); break;
      case '[':
      case '{':
        if (enclosing) frames_.push_back(static_cast<unsigned char>(enclosing));
        enclosing = 0;
        eat_char();
        frame = peek;
        break;
      default:
        peek_error(Code::expected_some_value);
    }
    bool accept_comma;
    if (frame) {
      // Right after an opening bracket a closing one is fine and a comma is not: `[]` ends at
      // once, while `[,` goes on to the value check and fails there.
      accept_comma = false;
    } else if (enclosing) {
      accept_comma = true;
      frame = enclosing;
      enclosing = 0;
    } else if (!frames_.empty()) {
      accept_comma = true;
      frame = frames_.back();
      frames_.pop_back();
    } else {
      return;
    }
    // Closes as many containers as end at this point, as in `]]]`. A closed container is itself a
    // finished value of the one around it, so a comma may follow.
    for (;;) {
      int c = parse_whitespace();
      if (c == ',' && accept_comma) {
        eat_char();
        break;
      } else if ((c == ']' && frame == '[') || (c == '}' && frame == '{')) {
        // closes the frame
      } else if (c != -1) {
        if (accept_comma) peek_error(frame == '[' ? Code::expected_list_comma_or_end : Code::expected_object_comma_or_end);
        break;
      } else {
        peek_error(frame == '[' ? Code::eof_while_parsing_list : Code::eof_while_parsing_object);
      }
      eat_char();
      // The outermost container has closed, and the cursor is just behind its bracket.
      if (frames_.empty()) return;
      frame = frames_.back();
      frames_.pop_back();
      accept_comma = true;
    }
    // In an object the key and its colon are passed here, so the outer loop always starts at a
    // value. `{"a":1,}` fails at this point, as the brace is not a key.
    if (frame == '{') {
      int c = parse_whitespace();
      if (c == '"') {
        eat_char();
      } else if (c != -1) {
        peek_error(Code::key_must_be_a_string);
      } else {
        peek_error(Code::eof_while_parsing_object);
      }
      ignore_str();
      c = parse_whitespace();
      if (c == ':') {
        eat_char();
      } else if (c != -1) {
        peek_error(Code::expected_colon);
      } else {
        peek_error(Code::eof_while_parsing_object);
      }
    }
    enclosing = frame;
  }
}

// --- structure -------------------------------------------------------------------------------

void Parser::end_seq() {
  // Called when no more elements are wanted, so another element is an error as well. `[1,]`
  // reports a trailing comma, `[1,2]` after one element trailing characters; the comma is eaten
  // first to place the error behind it.
  int c = parse_whitespace();
  if (c == ']') {
    eat_char();
    return;
  }
  if (c == ',') {
    eat_char();
    if (parse_whitespace() == ']') peek_error(Code::trailing_comma);
    peek_error(Code::trailing_characters);
  }
  if (c != -1) peek_error(Code::trailing_characters);
  peek_error(Code::eof_while_parsing_list);
}

void Parser::end_map() {
  // Any comma counts as trailing here, whatever follows it, and is not consumed.
  int c = parse_whitespace();
  if (c == '}') {
    eat_char();
    return;
  }
  if (c == ',') peek_error(Code::trailing_comma);
  if (c != -1) peek_error(Code::trailing_characters);
  peek_error(Code::eof_while_parsing_object);
}

void Parser::end_seq_quiet() {
  // Moves the cursor over the same bytes as end_seq but raises none of its errors.
  int c = parse_whitespace();
  if (c == ']') {
    eat_char();
  } else if (c == ',') {
    eat_char();
    parse_whitespace();
  }
}

void Parser::end_map_quiet() {
  // As with end_map, a comma is left unread; anything but the brace passes without an error.
  if (parse_whitespace() == '}') eat_char();
}

void Parser::parse_object_colon() {
  int c = parse_whitespace();
  if (c == ':') {
    eat_char();
    return;
  }
  if (c != -1) peek_error(Code::expected_colon);
  peek_error(Code::eof_while_parsing_object);
}

// The cursor must be on the value's first byte. Scalars are read in full to describe them, so a
// malformed one such as "trux" raises its syntax error instead. Lists and objects are known by
// their bracket and left unread. It always ends by throwing, and the type error itself has no
// place yet.
void Parser::invalid_type(std::string_view expected) {
  std::string found;
  switch (peek_or_null()) {
    case 'n':
      eat_char();
      parse_ident("ull");
      found = "null";
      break;
    case 't':
      eat_char();
      parse_ident("rue");
      found = "boolean `true`";
      break;
    case 'f':
      eat_char();
      parse_ident("alse");
      found = "boolean `false`";
      break;
    case '-':
    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
      found = describe_number(parse_number_value());
      break;
    case '"':
      eat_char();
      found = describe_string(parse_str());
      break;
    case '[':
      found = "sequence";
      break;
    case '{':
      found = "map";
      break;
    default:
      peek_error(Code::expected_some_value);
  }
  detail::throw_data("invalid type: " + found + ", expected " + std::string(expected));
}

// Only white space may follow the value: "1 2" fails at the 2.
void Parser::end() {
  if (parse_whitespace() != -1) peek_error(Code::trailing_characters);
}

}  // namespace hm::strict_json
