#include "control_api/http_readers.h"

#include <cctype>

namespace hm::control_api {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Length of the valid UTF-8 sequence at `i`, or 0 when the bytes there are not one.
size_t utf8_sequence_length(std::string_view s, size_t i) {
  unsigned char c = s[i];
  if (c < 0x80) return 1;
  size_t need;
  uint32_t min;
  uint32_t cp;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1, min = 0x80, cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2, min = 0x800, cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3, min = 0x10000, cp = c & 0x07;
  } else {
    return 0;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return 0;
    unsigned char d = s[i + k];
    if ((d & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return need + 1;
}

// Bytes of the longest prefix of an invalid sequence that one U+FFFD replaces
// (the maximal subpart of an ill-formed sequence).
size_t invalid_run_length(std::string_view s, size_t i) {
  unsigned char c = s[i];
  size_t need = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) need = 1;
  else if (c == 0xE0) need = 2, lo = 0xA0;
  else if (c >= 0xE1 && c <= 0xEC) need = 2;
  else if (c == 0xED) need = 2, hi = 0x9F;
  else if (c >= 0xEE && c <= 0xEF) need = 2;
  else if (c == 0xF0) need = 3, lo = 0x90;
  else if (c >= 0xF1 && c <= 0xF3) need = 3;
  else if (c == 0xF4) need = 3, hi = 0x8F;
  else return 1;
  size_t n = 1;
  for (size_t k = 1; k <= need && i + k < s.size(); ++k) {
    unsigned char d = s[i + k];
    if (k == 1 ? (d < lo || d > hi) : ((d & 0xC0) != 0x80)) break;
    ++n;
  }
  return n;
}

}  // namespace

std::string percent_decode(std::string_view text, bool plus_is_space) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      int hi = hex_value(text[i + 1]), lo = hex_value(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(plus_is_space && c == '+' ? ' ' : c);
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    size_t n = utf8_sequence_length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    size_t n = utf8_sequence_length(bytes, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      i += invalid_run_length(bytes, i);
    } else {
      out.append(bytes.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::variant<std::string, PathRefusal> read_selector_segment(std::string_view raw_segment) {
  std::string decoded = percent_decode(raw_segment, false);
  if (!is_valid_utf8(decoded)) return PathRefusal{"Invalid URL: Invalid UTF-8 in `selector`"};
  return decoded;
}

std::variant<uint64_t, std::string> parse_u64_decimal(std::string_view text) {
  if (text.empty()) return std::string("cannot parse integer from empty string");
  std::string_view digits = text;
  if (digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty()) return std::string("invalid digit found in string");
  uint64_t value = 0;
  bool overflow = false;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::string("invalid digit found in string");
    uint64_t d = static_cast<uint64_t>(c - '0');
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
    std::string key = utf8_lossy(percent_decode(piece.substr(0, eq), true));
    std::string value =
        eq == std::string_view::npos ? std::string() : utf8_lossy(percent_decode(piece.substr(eq + 1), true));
    auto read_number = [&](const char* name, bool& seen, std::optional<uint64_t>& slot) -> std::optional<std::string> {
      if (seen) return std::string("duplicate field `") + name + "`";
      seen = true;
      auto parsed = parse_u64_decimal(value);
      if (auto* error = std::get_if<std::string>(&parsed)) return *error;
      slot = std::get<uint64_t>(parsed);
      return std::nullopt;
    };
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
    if (i == value.size()) break;
    if (read_token(value, i) == 0) return false;
    if (i >= value.size() || value[i] != '=') return false;
    ++i;
    if (i < value.size() && value[i] == '"') {
      ++i;
      bool closed = false;
      while (i < value.size()) {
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
  if (type != "application") return false;
  return subtype == "json" || (subtype.size() > 5 && subtype.ends_with("+json"));
}

}  // namespace hm::control_api
