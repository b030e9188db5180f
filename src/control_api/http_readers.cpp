/*
 * Parses the pieces of an HTTP request that come as raw text: a path segment, the query of a tab
 * read and a Content-Type value. The first two return either the value or an error, while the
 * content type check gives a plain yes or no. Invalid UTF-8 is refused in the path segment but
 * passed through a lossy conversion in the query. The content type check walks the text once with
 * an index that its small helpers advance.
 */
#include "control_api/http_readers.h"

#include <cctype>

namespace hm::control_api {

std::variant<std::string, PathRefusal> read_selector_segment(std::string_view raw_segment) {
  std::string decoded = percent_decode(raw_segment, false);
  // The check must follow the decoding, since escapes can produce any byte: "%FF" is plain ASCII
  // before it and invalid UTF-8 after it.
  if (!is_valid_utf8(decoded)) return PathRefusal{"Invalid URL: Invalid UTF-8 in `selector`"};
  return decoded;
}

std::variant<uint64_t, std::string> parse_u64_decimal(std::string_view text) {
  if (text.empty()) return std::string("cannot parse integer from empty string");
  std::string_view digits = text;
  // One leading plus is allowed: "+5" gives 5, while "+" alone and "-5" are invalid digits.
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::string("invalid digit found in string");
  uint64_t value = 0;
  bool overflow = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::string("invalid digit found in string");
    uint64_t d = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, so value * 10 + d cannot wrap. At 1844674407370955161 a further 5
    // still fits and gives UINT64_MAX, but for a 6 the limit drops to 1844674407370955160 and
    // overflow is set. The loop then goes on, so a later non-digit is reported in preference to
    // the overflow.
    if (!overflow && (value > (UINT64_MAX - d) / 10)) overflow = true;
    if (!overflow) value = value * 10 + d;
  }
  if (overflow) return std::string("number too large to fit in target type");
  return value;
}

std::variant<ControlReadQuery, std::string> read_tab_read_query(std::string_view query) {
  ControlReadQuery result;
  bool seen_chars = false, seen_lines = false, seen_from = false;
  while (!query.empty()) {
    size_t amp = query.find('&');
    std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view{} : query.substr(amp + 1);
    if (piece.empty()) continue;
    size_t eq = piece.find('=');
    // Without '=' the whole piece is the key and the value is empty, so a bare "chars" fails as an
    // empty integer and a bare "from" sets an empty string.
    std::string key = utf8_lossy(percent_decode(piece.substr(0, eq), true));
    std::string value =
        eq == std::string_view::npos ? std::string() : utf8_lossy(percent_decode(piece.substr(eq + 1), true));
    auto read_number = [&](const char* name, bool& seen, std::optional<uint64_t>& slot) -> std::optional<std::string> {
      // Tested before parsing, so "chars=1&chars=x" reports the duplicate, not the bad digit.
      if (seen) return std::string("duplicate field `") + name + "`";
      seen = true;
      auto parsed = parse_u64_decimal(value);
      if (auto* error = std::get_if<std::string>(&parsed)) return *error;
      slot = std::get<uint64_t>(parsed);
      return std::nullopt;
    };
    // Keys other than these three are ignored, even when repeated.
    if (key == "chars") {
      if (auto error = read_number("chars", seen_chars, result.chars)) return *error;
    } else if (key == "lines") {
      if (auto error = read_number("lines", seen_lines, result.lines)) return *error;
    } else if (key == "from") {
      if (seen_from) return std::string("duplicate field `from`");
      seen_from = true;
      result.from = std::move(value);
    }
  }
  return result;
}

namespace {

bool is_token_char(unsigned char c) {
  if (std::isalnum(c)) return true;
  switch (c) {
    case '!': case '#': case '$': case '%': case '&': case '\'': case '*': case '+': case '-': case '.':
    case '^': case '_': case '`': case '|': case '~':
      return true;
    default:
      return false;
  }
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

void skip_spaces(std::string_view s, size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// Moves `i` past the token and returns its length; 0 means there was none and `i` has not moved.
size_t read_token(std::string_view s, size_t& i) {
  size_t start = i;
  while (i < s.size() && is_token_char(static_cast<unsigned char>(s[i]))) ++i;
  return i - start;
}

}  // namespace

bool is_json_content_type(std::string_view value) {
  for (unsigned char c : value)
    if (!((c >= 0x20 && c <= 0x7E) || c == '\t')) return false;
  size_t i = 0;
  skip_spaces(value, i);
  size_t type_start = i;
  if (read_token(value, i) == 0) return false;
  std::string type = lower_ascii(value.substr(type_start, i - type_start));
  if (i >= value.size() || value[i] != '/') return false;
  ++i;
  size_t sub_start = i;
  if (read_token(value, i) == 0) return false;
  std::string subtype = lower_ascii(value.substr(sub_start, i - sub_start));
  // Parameters: ; name=value, the value a token or a quoted string.
  for (;;) {
    skip_spaces(value, i);
    if (i == value.size()) break;
    if (value[i] != ';') return false;
    ++i;
    skip_spaces(value, i);
    // A semicolon with nothing after it is accepted, as in "application/json;".
    if (i == value.size()) break;
    if (read_token(value, i) == 0) return false;
    if (i >= value.size() || value[i] != '=') return false;
    ++i;
    if (i < value.size() && value[i] == '"') {
      ++i;
      bool closed = false;
      while (i < value.size()) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // string. A backslash at the very end has no partner, and the string counts as unclosed.
        if (value[i] == '\\' && i + 1 < value.size()) {
          i += 2;
          continue;
        }
        if (value[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        ++i;
      }
      if (!closed) return false;
    } else if (read_token(value, i) == 0) {
      return false;
    }
  }
  // Decided only after the parameters, so a malformed one rejects even application/json. Their
  // names and values have no influence beyond their form.
  if (type != "application") return false;
  // The size test demands something before the suffix: "problem+json" passes, a bare "+json" does
  // not.
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

}  // namespace hm::control_api
