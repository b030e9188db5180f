/*
 * Turns URL text into a normalised Url and back into text. parse() builds a Parser that cleans the
 * input and walks it one character at a time through a state machine, filling a Url, taking
 * missing parts from an optional base, or stopping with an error sentence. Authority text goes
 * through parse_host(), which picks IPv6, opaque host, domain or IPv4 handling and returns the
 * serialised host. Components are percent-encoded while being stored, so href() and pathname()
 * only join stored pieces. The Parser's states share one cursor, one text buffer and a few flags,
 * and each state must leave these as the next one expects.
 */
#include "url/url.h"

#include <unicode/uidna.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "text/percent.h"

namespace hm::url {

namespace {

// Lies outside 0..255, so the end of input can't be confused with a real byte, not even NUL. This
// is why characters travel as int.
constexpr int kEof = -1;

bool is_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_hex(int c) { return hm::text::is_hex_digit(c); }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
int hex_value(int c) { return hm::text::hex_digit_value(c); }

// None of the sets contains '%', so escapes already in the input pass through unchanged: "%41"
// stays "%41" and is not turned into "%2541".
enum class EncodeSet { c0, fragment, query, special_query, path, userinfo };

bool in_set(unsigned char c, EncodeSet set) {
  // Controls, DEL and non-ASCII bytes are encoded in every set; the cases below only add printable
  // characters to that common base.
  if (c < 0x20 || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::c0:
      return false;
    case EncodeSet::fragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::query:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::special_query:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '\'';
    case EncodeSet::path:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' || c == '`' || c == '{' ||
             c == '}';
    case EncodeSet::userinfo:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>' || c == '?' || c == '`' || c == '{' ||
             c == '}' || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || c == '[' || c == '\\' ||
             c == ']' || c == '^' || c == '|';
  }
  return false;
}

// Works on single bytes, so a UTF-8 character becomes one escape per byte: 0xC3 gives digits[12]
// and digits[3], hence "%C3".
void append_encoded(std::string& out, unsigned char c, EncodeSet set) {
  if (in_set(c, set)) {
    static const char* digits = "0123456789ABCDEF";
    out += '%';
    out += digits[c >> 4];
    out += digits[c & 15];
  } else {
    out += static_cast<char>(c);
  }
}

// "file" is special but has no default port, so it falls through to nullopt, as do unknown
// schemes.
std::optional<uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" || scheme == "ftp" ||
         scheme == "file";
}

bool forbidden_host_char(unsigned char c) {
  switch (c) {
    case 0x00: case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<':
    case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// Stricter than the opaque host rule: a '%' here is one that survived percent-decoding, and a
// domain may not hold it.
bool forbidden_domain_char(unsigned char c) {
  return forbidden_host_char(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// ---- IPv4 ----

// Parses one dotted part; returns false when it is not a number.
bool parse_ipv4_number(std::string_view s, uint64_t& out) {
  if (s.empty()) return false;
  int radix = 10;
  // The prefix picks the radix: "0x1F" is hexadecimal and "017" is octal 15. A lone "0" is too
  // short for either prefix and stays decimal.
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    radix = 16;
  } else if (s.size() >= 2 && s[0] == '0') {
    s.remove_prefix(1);
    radix = 8;
  }
  // Only a bare "0x" gets here, since an empty part was refused above and a lone "0" keeps its
  // digit. It counts as zero.
  if (s.empty()) {
    out = 0;
    return true;
  }
  uint64_t v = 0;
  for (char c : s) {
    int d;
    if (radix == 16 && is_hex(c)) d = hex_value(c);
    else if (radix == 10 && is_digit(c)) d = c - '0';
    else if (radix == 8 && c >= '0' && c <= '7') d = c - '0';
    else return false;
    v = v * radix + d;
    if (v > 0xFFFFFFFFull * 256) v = 0xFFFFFFFFull * 256;  // saturate: only "too big" matters
  }
  out = v;
  return true;
}

std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = s.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(s.substr(start));
      break;
    }
    parts.push_back(s.substr(start, dot - start));
    start = dot + 1;
  }
  return parts;
}

// Decides whether a domain must be read as IPv4. One trailing dot is ignored, so "1.2.3.4." still
// qualifies.
bool ends_in_number(std::string_view s) {
  auto parts = split_dots(s);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  // Catches digit strings that are not valid numbers, such as "09", which fails as octal. Such a
  // name then fails in parse_ipv4() instead of passing as an ordinary domain.
  if (!last.empty() && std::all_of(last.begin(), last.end(), [](char c) { return is_digit(c); })) return true;
  uint64_t v;
  return parse_ipv4_number(last, v);
}

std::optional<std::string> parse_ipv4(std::string_view s, std::string* error) {
  auto parts = split_dots(s);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) {
    *error = "invalid IPv4 address";
    return std::nullopt;
  }
  std::vector<uint64_t> numbers;
  for (auto p : parts) {
    uint64_t v;
    if (!parse_ipv4_number(p, v)) {
      *error = "invalid IPv4 address";
      return std::nullopt;
    }
    numbers.push_back(v);
  }
  for (size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) {
      *error = "invalid IPv4 address";
      return std::nullopt;
    }
  }
  // The last part may use the 5 - n bytes not taken by the others: with two parts the limit is
  // 256^3, with four it is 256. At most four parts get this far, so the subtraction can't wrap.
  uint64_t limit = 1;
  for (size_t i = 0; i < 5 - numbers.size(); ++i) limit *= 256;
  if (numbers.back() >= limit) {
    *error = "invalid IPv4 address";
    return std::nullopt;
  }
  // Leading parts are placed from the top byte down: part 0 shifts by 24, part 1 by 16, part 2 by
  // 8.
  uint64_t address = numbers.back();
  for (size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int i = 3; i >= 0; --i) {
    out += std::to_string((address >> (8 * i)) & 255);
    if (i) out += '.';
  }
  return out;
}

// ---- IPv6 ----

std::optional<std::string> parse_ipv6(std::string_view input, std::string* error) {
  // Starts as all zeros, which the "::" expansion and the byte-wise IPv4 tail below both rely on.
  std::array<uint16_t, 8> address{};
  int piece = 0;
  // Index of the piece just after the "::", or -1 when there has been none. A second "::" is
  // refused because its length would be ambiguous.
  int compress = -1;
  size_t p = 0;
  auto c = [&](size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : kEof; };
  auto fail = [&]() -> std::optional<std::string> {
    *error = "invalid IPv6 address";
    return std::nullopt;
  };
  if (c(p) == ':') {
    if (c(p + 1) != ':') return fail();
    p += 2;
    // The "::" itself uses up one piece, so it stands for at least one zero, and seven pieces
    // followed by "::" already make eight.
    compress = ++piece;
  }
  while (c(p) != kEof) {
    if (piece == 8) return fail();
    if (c(p) == ':') {
      if (compress != -1) return fail();
      ++p;
      compress = ++piece;
      continue;
    }
    int value = 0, length = 0;
    while (length < 4 && is_hex(c(p))) {
      value = value * 16 + hex_value(c(p));
      ++p;
      ++length;
    }
    if (c(p) == '.') {
      if (length == 0) return fail();
      // The digits just read as hexadecimal were really the first decimal part of an IPv4 tail, so
      // the cursor goes back to read them again.
      p -= length;
      // The IPv4 tail fills two 16-bit pieces, so it can start at piece 6 at the latest.
      if (piece > 6) return fail();
      int numbers_seen = 0;
      while (c(p) != kEof) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (c(p) == '.' && numbers_seen < 4) ++p;
          else return fail();
        }
        if (!is_digit(c(p))) return fail();
        while (is_digit(c(p))) {
          int number = c(p) - '0';
          if (ipv4_piece == -1) ipv4_piece = number;
          else if (ipv4_piece == 0) return fail();
          else ipv4_piece = ipv4_piece * 10 + number;
          if (ipv4_piece > 255) return fail();
          ++p;
        }
        // Two decimal parts share one piece: 192 then 168 gives 0xC0 * 0x100 + 0xA8 = 0xC0A8. The
        // piece index moves on after the second and fourth part.
        address[piece] = static_cast<uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return fail();
      // The inner loop ran to the end of the input, so an IPv4 tail can only be last. Leaving here
      // also skips the store of the stale hexadecimal value.
      break;
    } else if (c(p) == ':') {
      ++p;
      // A single trailing colon, as in "1:", promises a piece that never comes.
      if (c(p) == kEof) return fail();
    } else if (c(p) != kEof) {
      return fail();
    }
    address[piece] = static_cast<uint16_t>(value);
    ++piece;
  }
  // Moves the pieces after "::" to the end and leaves zeros in the gap. For "1::2" the 2 sits at
  // index 2, compress is 2 and piece is 3, so one swap puts it at index 7.
  if (compress != -1) {
    int swaps = piece - compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return fail();
  }
  // Serialise: compress the first longest run of two or more zero pieces.
  int best = -1, best_len = 1;
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    // Strictly longer, so the first of several equal runs wins; best_len starts at 1, so a single
    // zero piece is never shortened.
    if (j - i > best_len) {
      best = i;
      best_len = j - i;
    }
    i = j;
  }
  std::string out = "[";
  bool ignore0 = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (best == i) {
      // After an earlier piece its own ':' is already written, so one more completes the "::". At
      // index 0 both colons are needed.
      out += (i == 0) ? "::" : ":";
      ignore0 = true;
      continue;
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, "%x", address[i]);
    out += buf;
    if (i != 7) out += ':';
  }
  out += ']';
  return out;
}

// ---- domains ----

// UTS #46 processing as the URL standard sets it (domain to ASCII with beStrict false):
// non-transitional, CheckBidi and CheckJoiners on, CheckHyphens, UseSTD3ASCIIRules and
// VerifyDnsLength off. ICU reads the name with its length, so every byte (an encoded NUL
// included) reaches the checks; bytes that are not UTF-8 become U+FFFD, which is disallowed.
const UIDNA* uts46() {
  // Opened once, on first use, and kept for the life of the process. If opening fails, the null
  // result is kept too, and names that need ICU are refused from then on.
  static const UIDNA* idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* created = uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII, &status);
    return U_SUCCESS(status) ? created : nullptr;
  }();
  return idna;
}

// The errors the standard's settings do not check.
constexpr uint32_t kUncheckedErrors = UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG |
                                      UIDNA_ERROR_DOMAIN_NAME_TOO_LONG | UIDNA_ERROR_LEADING_HYPHEN |
                                      UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

std::optional<std::string> domain_to_ascii(std::string_view domain, std::string* error) {
  bool ascii = std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // A label starting with "xn--" is ASCII but holds an encoded international name, so it must go
  // through ICU to be validated.
  bool has_ace = false;
  for (size_t i = 0; i + 4 <= domain.size(); ++i) {
    if ((i == 0 || domain[i - 1] == '.') && lower(domain[i]) == 'x' && lower(domain[i + 1]) == 'n' &&
        domain[i + 2] == '-' && domain[i + 3] == '-')
      has_ace = true;
  }
  // Plain ASCII names need only lowercasing. Forbidden characters are not looked for here;
  // parse_host() does that on the result.
  if (ascii && !has_ace) {
    std::string out(domain);
    for (auto& ch : out) ch = lower(ch);
    return out;
  }
  const UIDNA* idna = uts46();
  if (!idna || domain.size() > static_cast<size_t>(INT32_MAX / 4)) {
    *error = "invalid international domain name";
    return std::nullopt;
  }
  std::string out(domain.size() * 4 + 64, '\0');
  // The first try uses an estimated buffer. On overflow ICU reports the length it needs, and the
  // second try runs with that size plus room for a terminator.
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int32_t length = uidna_nameToASCII_UTF8(idna, domain.data(), static_cast<int32_t>(domain.size()), out.data(),
                                            static_cast<int32_t>(out.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      out.assign(static_cast<size_t>(length) + 1, '\0');
      continue;
    }
    // Errors in the unchecked mask are ignored and any other refuses the name. The length test
    // catches names that map to nothing, because the empty-label error is among those ignored.
    if (U_FAILURE(status) || (info.errors & ~kUncheckedErrors) != 0 || length <= 0) {
      *error = "invalid international domain name";
      return std::nullopt;
    }
    out.resize(static_cast<size_t>(length));
    return out;
  }
  *error = "invalid international domain name";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> parse_host(std::string_view input, bool special, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  if (!input.empty() && input.front() == '[') {
    // Also refuses a lone "[", whose last character is '[' too, so the text has at least two
    // characters when the brackets are cut off below.
    if (input.back() != ']') {
      *error = "invalid IPv6 address";
      return std::nullopt;
    }
    return parse_ipv6(input.substr(1, input.size() - 2), error);
  }
  // Hosts of non-special schemes are opaque: no decoding, no lowercasing and no IPv4 reading, only
  // a check for forbidden characters and encoding of controls and non-ASCII bytes. An empty host
  // is allowed.
  if (!special) {
    std::string out;
    for (unsigned char c : input) {
      if (forbidden_host_char(c)) {
        *error = "invalid domain character";
        return std::nullopt;
      }
      append_encoded(out, c, EncodeSet::c0);
    }
    return out;
  }
  if (input.empty()) {
    *error = "empty host";
    return std::nullopt;
  }
  // Decoding comes before the character check, so an encoded delimiter is caught: "a%2Fb" becomes
  // "a/b" and is refused for its slash.
  std::string domain = hm::text::percent_decode(input);
  auto ascii = domain_to_ascii(domain, error);
  if (!ascii) return std::nullopt;
  for (unsigned char c : *ascii) {
    if (forbidden_domain_char(c)) {
      *error = "invalid domain character";
      return std::nullopt;
    }
  }
  // Runs on the finished ASCII form, so a numeric host is recognised even when it was written with
  // escapes or with characters that ICU maps to digits.
  if (ends_in_number(*ascii)) return parse_ipv4(*ascii, error);
  return ascii;
}

// ---- the state machine ----

class Parser {
 public:
  Parser(std::string_view raw, const Url* base) : base_(base) {
    // Leading and trailing C0 controls and spaces go; tabs and newlines go everywhere.
    size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 0x20) --e;
    for (size_t i = b; i < e; ++i) {
      char ch = raw[i];
      if (ch != '\t' && ch != '\n' && ch != '\r') in_ += ch;
    }
  }

  // Meant for one call per Parser: the cursor, buffer and flags are not reset, and the finished
  // Url is moved out.
  ParseResult run();

 private:
  enum class State {
    scheme_start, scheme, no_scheme, special_relative_or_authority, path_or_authority, relative,
    relative_slash, special_authority_slashes, special_authority_ignore_slashes, authority, host, port,
    file, file_slash, file_host, path_start, path, opaque_path, query, fragment
  };

  // Any index is allowed, so states can look ahead with p_ + 1 without a bounds check of their
  // own.
  int c(size_t i) const { return i < in_.size() ? static_cast<unsigned char>(in_[i]) : kEof; }
  // Reads the scheme stored so far, so the answer means something only once a state has set
  // url_.scheme_.
  bool special() const { return special_scheme(url_.scheme_); }
  ParseResult fail(std::string message) const { return ParseResult{std::nullopt, std::move(message)}; }
  // Drops the last segment for ".." and for relative references. A file path that is just a drive
  // such as "C:" is kept, so ".." can't climb above the drive; an empty path stays empty.
  void shorten_path() {
    if (url_.scheme_ == "file" && url_.path_.size() == 1 && is_drive_letter(url_.path_[0], true)) return;
    if (!url_.path_.empty()) url_.path_.pop_back();
  }
  static bool is_drive_letter(std::string_view s, bool normalized) {
    return s.size() == 2 && is_alpha(s[0]) && (s[1] == ':' || (!normalized && s[1] == '|'));
  }
  static bool is_single_dot(std::string_view s) {
    return s == "." || s == "%2e" || s == "%2E";
  }
  // Escaped dots count as dots, in either case, so "%2E." climbs a level just as ".." does.
  static bool is_double_dot(std::string_view s) {
    std::string l;
    for (char ch : s) l += lower(ch);
    return l == ".." || l == ".%2e" || l == "%2e." || l == "%2e%2e";
  }

  std::string in_;
  // Borrowed, not copied, so the base must outlive run(). Null when the input has to be absolute.
  const Url* base_;
  Url url_;
  size_t p_ = 0;
  // Text collected for the component being read. A state that uses it empties it before handing
  // over, or leftovers would leak into the next component.
  std::string buffer_;
  bool at_sign_seen_ = false, inside_brackets_ = false, password_token_seen_ = false;
};

ParseResult Parser::run() {
  State state = State::scheme_start;
  // The end of input is handled as one more character. A state that does --p_ leaves the current
  // character for the next state; at index 0 this wraps to the largest size_t, and the ++ brings
  // it back to 0.
  for (;; ++p_) {
    int ch = c(p_);
    switch (state) {
      case State::scheme_start:
        if (is_alpha(ch)) {
          buffer_ += lower(static_cast<char>(ch));
          state = State::scheme;
        } else {
          state = State::no_scheme;
          --p_;
        }
        break;

      case State::scheme:
        if (is_alpha(ch) || is_digit(ch) || ch == '+' || ch == '-' || ch == '.') {
          buffer_ += lower(static_cast<char>(ch));
        } else if (ch == ':') {
          url_.scheme_ = buffer_;
          buffer_.clear();
          if (url_.scheme_ == "file") {
            state = State::file;
          } else if (special() && base_ && base_->scheme_ == url_.scheme_) {
            state = State::special_relative_or_authority;
          } else if (special()) {
            state = State::special_authority_slashes;
          } else if (c(p_ + 1) == '/') {
            state = State::path_or_authority;
            ++p_;
          } else {
            url_.opaque_path_ = true;
            state = State::opaque_path;
          }
        } else {
          buffer_.clear();
          state = State::no_scheme;
          // No scheme after all, as in "a/b", so reading starts again: the loop's ++ wraps this
          // value to 0.
          p_ = static_cast<size_t>(-1);
        }
        break;

      case State::no_scheme:
        // A base with an opaque path, such as "mailto:x", has no segments to resolve against, so
        // only a fragment reference can be applied to it.
        if (!base_ || (base_->opaque_path_ && ch != '#')) return fail("relative URL without a base");
        if (base_->opaque_path_ && ch == '#') {
          url_.scheme_ = base_->scheme_;
          url_.path_ = base_->path_;
          url_.opaque_path_ = true;
          url_.opaque_ = base_->opaque_;
          url_.query_ = base_->query_;
          url_.fragment_ = std::string();
          state = State::fragment;
        } else if (base_->scheme_ != "file") {
          state = State::relative;
          --p_;
        } else {
          state = State::file;
          --p_;
        }
        break;

      case State::special_relative_or_authority:
        if (ch == '/' && c(p_ + 1) == '/') {
          state = State::special_authority_ignore_slashes;
          ++p_;
        } else {
          state = State::relative;
          --p_;
        }
        break;

      case State::path_or_authority:
        if (ch == '/') {
          state = State::authority;
        } else {
          state = State::path;
          --p_;
        }
        break;

      case State::relative:
        // Must come before the special() calls below, which read this field to decide whether '\'
        // counts as a slash.
        url_.scheme_ = base_->scheme_;
        if (ch == '/') {
          state = State::relative_slash;
        } else if (special() && ch == '\\') {
          state = State::relative_slash;
        } else {
          url_.username_ = base_->username_;
          url_.password_ = base_->password_;
          url_.host_ = base_->host_;
          url_.port_ = base_->port_;
          url_.path_ = base_->path_;
          url_.query_ = base_->query_;
          if (ch == '?') {
            url_.query_ = std::string();
            state = State::query;
          } else if (ch == '#') {
            url_.fragment_ = std::string();
            state = State::fragment;
          } else if (ch != kEof) {
            // A new path replaces the base's last segment and discards its query: "c" against
            // "/a/b?q" gives "/a/c". An empty reference skips this and keeps both path and query;
            // the base's fragment is not copied in either case.
            url_.query_.reset();
            shorten_path();
            state = State::path;
            --p_;
          }
        }
        break;

      case State::relative_slash:
        if (special() && (ch == '/' || ch == '\\')) {
          state = State::special_authority_ignore_slashes;
        } else if (ch == '/') {
          state = State::authority;
        } else {
          // A single leading slash keeps the base's credentials, host and port but none of its
          // path or query.
          url_.username_ = base_->username_;
          url_.password_ = base_->password_;
          url_.host_ = base_->host_;
          url_.port_ = base_->port_;
          state = State::path;
          --p_;
        }
        break;

      case State::special_authority_slashes:
        if (ch == '/' && c(p_ + 1) == '/') {
          state = State::special_authority_ignore_slashes;
          ++p_;
        } else {
          state = State::special_authority_ignore_slashes;
          --p_;
        }
        break;

      case State::special_authority_ignore_slashes:
        if (ch != '/' && ch != '\\') {
          state = State::authority;
          --p_;
        }
        break;

      case State::authority:
        if (ch == '@') {
          // An earlier '@' turns out to belong to the credentials, so it is put back in encoded
          // form: "a@b@h" gives the username "a%40b" and the host "h".
          if (at_sign_seen_) buffer_ = "%40" + buffer_;
          at_sign_seen_ = true;
          for (unsigned char b : buffer_) {
            // Only the first ':' separates username from password; later ones are part of the
            // password and get encoded.
            if (b == ':' && !password_token_seen_) {
              password_token_seen_ = true;
              continue;
            }
            append_encoded(password_token_seen_ ? url_.password_ : url_.username_, b, EncodeSet::userinfo);
          }
          buffer_.clear();
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (special() && ch == '\\')) {
          if (at_sign_seen_ && buffer_.empty()) return fail("empty host");
          p_ -= buffer_.size() + 1;
          buffer_.clear();
          state = State::host;
        } else {
          buffer_ += static_cast<char>(ch);
        }
        break;

      case State::host:
        // Colons inside brackets belong to an IPv6 address, so only one outside them starts a
        // port.
        if (ch == ':' && !inside_brackets_) {
          if (buffer_.empty()) return fail("empty host");
          std::string error;
          auto host = parse_host(buffer_, special(), &error);
          if (!host) return fail(error);
          url_.host_ = *host;
          buffer_.clear();
          state = State::port;
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (special() && ch == '\\')) {
          // Leaves the delimiter for path_start, which needs it to tell a path from a query or a
          // fragment.
          --p_;
          if (special() && buffer_.empty()) return fail("empty host");
          std::string error;
          auto host = parse_host(buffer_, special(), &error);
          if (!host) return fail(error);
          url_.host_ = *host;
          buffer_.clear();
          state = State::path_start;
        } else {
          if (ch == '[') inside_brackets_ = true;
          if (ch == ']') inside_brackets_ = false;
          buffer_ += static_cast<char>(ch);
        }
        break;

      case State::port:
        if (is_digit(ch)) {
          buffer_ += static_cast<char>(ch);
        } else if (ch == kEof || ch == '/' || ch == '?' || ch == '#' || (special() && ch == '\\')) {
          if (!buffer_.empty()) {
            uint64_t port = 0;
            for (char d : buffer_) {
              port = port * 10 + (d - '0');
              // Tested after each digit, so a long digit string is refused before the number can
              // overflow.
              if (port > 65535) return fail("invalid port number");
            }
            if (default_port(url_.scheme_) == port) url_.port_.reset();
            else url_.port_ = static_cast<uint16_t>(port);
            buffer_.clear();
          }
          state = State::path_start;
          --p_;
        } else {
          return fail("invalid port number");
        }
        break;

      case State::file:
        url_.scheme_ = "file";
        url_.host_ = std::string();
        if (ch == '/' || ch == '\\') {
          state = State::file_slash;
        } else if (base_ && base_->scheme_ == "file") {
          url_.host_ = base_->host_;
          url_.path_ = base_->path_;
          url_.query_ = base_->query_;
          if (ch == '?') {
            url_.query_ = std::string();
            state = State::query;
          } else if (ch == '#') {
            url_.fragment_ = std::string();
            state = State::fragment;
          } else if (ch != kEof) {
            url_.query_.reset();
            shorten_path();
            state = State::path;
            --p_;
          }
        } else {
          state = State::path;
          --p_;
        }
        break;

      case State::file_slash:
        if (ch == '/' || ch == '\\') {
          state = State::file_host;
        } else {
          if (base_ && base_->scheme_ == "file") url_.host_ = base_->host_;
          state = State::path;
          --p_;
        }
        break;

      case State::file_host:
        if (ch == kEof || ch == '/' || ch == '\\' || ch == '?' || ch == '#') {
          --p_;
          if (buffer_.empty()) {
            url_.host_ = std::string();
          } else {
            std::string error;
            auto host = parse_host(buffer_, true, &error);
            if (!host) return fail(error);
            // parse_host() has already lowercased the name, so any spelling of localhost becomes
            // the empty host.
            url_.host_ = (*host == "localhost") ? std::string() : *host;
            buffer_.clear();
          }
          state = State::path_start;
        } else {
          buffer_ += static_cast<char>(ch);
        }
        break;

      case State::path_start:
        if (special()) {
          state = State::path;
          if (ch != '/' && ch != '\\') --p_;
        } else if (ch == '?') {
          url_.query_ = std::string();
          state = State::query;
        } else if (ch == '#') {
          url_.fragment_ = std::string();
          state = State::fragment;
        } else if (ch != kEof) {
          state = State::path;
          if (ch != '/') --p_;
        }
        break;

      case State::path:
        if (ch == kEof || ch == '/' || (special() && ch == '\\') || ch == '?' || ch == '#') {
          bool slash = ch == '/' || (special() && ch == '\\');
          if (is_double_dot(buffer_)) {
            shorten_path();
            // A dot segment at the end still names a directory, so an empty segment keeps the
            // trailing slash: "/a/b/.." becomes "/a/". When a slash follows, the next segment
            // takes that place.
            if (!slash) url_.path_.push_back("");
          } else if (is_single_dot(buffer_) && !slash) {
            url_.path_.push_back("");
          } else if (!is_single_dot(buffer_)) {
            // Rewrites "C|" as "C:", the only form that shorten_path() recognises as a drive.
            if (url_.scheme_ == "file" && url_.path_.empty() && is_drive_letter(buffer_, false)) buffer_[1] = ':';
            url_.path_.push_back(buffer_);
          }
          buffer_.clear();
          if (ch == '?') {
            url_.query_ = std::string();
            state = State::query;
          } else if (ch == '#') {
            url_.fragment_ = std::string();
            state = State::fragment;
          }
        } else {
          append_encoded(buffer_, static_cast<unsigned char>(ch), EncodeSet::path);
        }
        break;

      case State::opaque_path:
        if (ch == '?') {
          url_.query_ = std::string();
          state = State::query;
        } else if (ch == '#') {
          url_.fragment_ = std::string();
          state = State::fragment;
        } else if (ch != kEof) {
          append_encoded(url_.opaque_, static_cast<unsigned char>(ch), EncodeSet::c0);
        }
        break;

      case State::query:
        if (ch == '#' || ch == kEof) {
          EncodeSet set = special() ? EncodeSet::special_query : EncodeSet::query;
          // Each move into this state first sets query_ to an empty string, so the dereference
          // holds, and a bare "?" stays distinct from no query. The fragment state depends on the
          // same rule.
          for (unsigned char b : buffer_) append_encoded(*url_.query_, b, set);
          buffer_.clear();
          if (ch == '#') {
            url_.fragment_ = std::string();
            state = State::fragment;
          }
        } else {
          buffer_ += static_cast<char>(ch);
        }
        break;

      case State::fragment:
        if (ch != kEof) append_encoded(*url_.fragment_, static_cast<unsigned char>(ch), EncodeSet::fragment);
        break;
    }
    // The wrapped cursor is the largest size_t and would look like the end, so it is let through:
    // it means the text is to be read from index 0 next.
    if (p_ != static_cast<size_t>(-1) && p_ >= in_.size()) break;
  }
  return ParseResult{std::move(url_), {}};
}

ParseResult parse(std::string_view input, const Url* base) { return Parser(input, base).run(); }

bool Url::is_special() const { return special_scheme(scheme_); }

std::optional<uint16_t> Url::port_or_default() const { return port_ ? port_ : default_port(scheme_); }

std::string Url::pathname() const {
  if (opaque_path_) return opaque_;
  std::string out;
  for (const auto& segment : path_) {
    out += '/';
    out += segment;
  }
  return out;
}

bool Url::set_path_segments(const std::vector<std::string>& segments) {
  if (opaque_path_) return false;
  // Builds the whole path first and splits it afterwards, so an empty list still gives one empty
  // segment, the path "/". Existing escapes are kept, and the query and fragment are untouched.
  std::string serialised = "/";
  for (const auto& segment : segments) {
    if (segment == "." || segment == "..") continue;
    // The size test stops a slash being added while nothing has been written yet: {"", "a"} gives
    // "/a", but {"a", "", "b"} gives "/a//b".
    if (serialised.size() > 1) serialised += '/';
    for (unsigned char b : segment) append_encoded(serialised, b, EncodeSet::path);
  }
  path_.clear();
  size_t start = 1;
  for (;;) {
    size_t slash = serialised.find('/', start);
    if (slash == std::string::npos) {
      path_.push_back(serialised.substr(start));
      break;
    }
    path_.push_back(serialised.substr(start, slash - start));
    start = slash + 1;
  }
  return true;
}

std::string Url::href() const {
  std::string out = scheme_;
  out += ':';
  if (host_) {
    out += "//";
    // The '@' is needed if either part is present; a password without a username is written as
    // ":p@".
    if (!username_.empty() || !password_.empty()) {
      out += username_;
      if (!password_.empty()) {
        out += ':';
        out += password_;
      }
      out += '@';
    }
    out += *host_;
    if (port_) {
      out += ':';
      out += std::to_string(*port_);
    }
  } else if (!opaque_path_ && path_.size() > 1 && path_[0].empty()) {
    // Without a host, a path starting with an empty segment would print as "//b" and be read back
    // as a host. The "/." prevents that: "x:/.//b" comes out unchanged.
    out += "/.";
  }
  out += pathname();
  if (query_) {
    out += '?';
    out += *query_;
  }
  if (fragment_) {
    out += '#';
    out += *fragment_;
  }
  return out;
}

}  // namespace hm::url
