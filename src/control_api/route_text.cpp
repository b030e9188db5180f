/*
 * Works on text as bytes, which is enough for UTF-8 because ASCII letters, line feeds and carriage
 * returns never occur inside a multi-byte character. Results are fresh strings, so they do not
 * depend on the input's lifetime.
 */
#include "control_api/route_text.h"

#include <vector>

namespace hm::control_api {

namespace {

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string first_chars(std::string_view text, uint64_t n) {
  size_t i = 0;
  uint64_t seen = 0;
  while (i < text.size()) {
    if (!is_continuation(static_cast<unsigned char>(text[i]))) {
      // The loop stops at the lead byte of character n + 1, not right after lead byte n, so the
      // last character keeps its continuation bytes. For "éa" and n = 1 it stops at i = 2.
      if (seen == n) break;
      ++seen;
    }
    ++i;
  }
  return std::string(text.substr(0, i));
}

std::string select_lines(std::string_view text, uint64_t count, bool from_top) {
  if (count == 0) return {};
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t lf = text.find('\n', pos);
    if (lf == std::string_view::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    std::string_view line = text.substr(pos, lf - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = lf + 1;
  }
  // Comparing before the cast keeps a huge count from being cut down where size_t is narrower.
  const size_t take = count < lines.size() ? static_cast<size_t>(count) : lines.size();
  const size_t first = from_top ? 0 : lines.size() - take;
  std::string out;
  for (size_t k = 0; k < take; ++k) {
    if (k) out.push_back('\n');
    out.append(lines[first + k]);
  }
  return out;
}

}  // namespace hm::control_api
