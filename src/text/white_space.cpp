/*
 * Tests code points for white space and trims it from both ends of UTF-8 text, one decoded step at
 * a time. The result is a view into the caller's bytes, so it lives no longer than they do.
 */
#include "text/white_space.h"

#include "text/utf8.h"

namespace hm::text {

bool is_white_space(char32_t cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

std::string_view trim_white_space(std::string_view s) {
  while (!s.empty()) {
    Utf8Step step = utf8_step(s, 0);
    if (!step.valid || !is_white_space(step.code_point)) break;
    s.remove_prefix(step.length);
  }
  while (!s.empty()) {
    // The last code point starts at most three bytes before the end.
    std::size_t start = s.size() - 1;
    while (start > 0 && s.size() - start < 4 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
    Utf8Step step = utf8_step(s, start);
    // The step must end exactly at the end of the text. For a space followed by a stray 80, it
    // covers only the space, so both bytes stay.
    if (!step.valid || start + step.length != s.size() || !is_white_space(step.code_point)) break;
    s.remove_suffix(step.length);
  }
  return s;
}

}  // namespace hm::text
