#include "text/white_space.h"

namespace hm::text {

bool is_white_space(uint32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

namespace {

// The length of the white-space character that `text` starts with, 0 when it starts with
// anything else. Every white-space character is one to three bytes long.
size_t white_space_prefix(std::string_view text) {
  if (text.empty()) return 0;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  auto continuation = [&](size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
  unsigned char lead = byte(0);
  if (lead < 0x80) return is_white_space(lead) ? 1 : 0;
  if ((lead & 0xE0) == 0xC0 && continuation(1)) {
    uint32_t cp = ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    return cp >= 0x80 && is_white_space(cp) ? 2 : 0;
  }
  if ((lead & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
    uint32_t cp = ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    return is_white_space(cp) ? 3 : 0;
  }
  return 0;
}

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  while (size_t n = white_space_prefix(text)) text.remove_prefix(n);
  for (;;) {
    size_t before = text.size();
    for (size_t n = 1; n <= 3 && n <= text.size(); ++n) {
      if (white_space_prefix(text.substr(text.size() - n)) == n) {
        text.remove_suffix(n);
        break;
      }
    }
    if (text.size() == before) return text;
  }
}

}  // namespace hm::text
