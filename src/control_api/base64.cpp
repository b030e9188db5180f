#include "control_api/base64.h"

#include <array>
#include <cstdint>

namespace hm::control_api {

namespace {

constexpr uint8_t kInvalid = 0xFF;
constexpr char kPad = '=';

constexpr std::array<uint8_t, 256> make_table() {
  std::array<uint8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (uint8_t i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = i;
  return t;
}
constexpr auto kTable = make_table();

using Result = std::variant<std::string, Base64Error>;

Result failure(std::string text) { return Base64Error{std::move(text)}; }

Result invalid_symbol(size_t offset, unsigned char byte) {
  return failure("Invalid symbol " + std::to_string(byte) + ", offset " + std::to_string(offset) + ".");
}

}  // namespace

Result decode_base64_strict(std::string_view text) {
  const size_t n = text.size();
  const size_t rem = n % 4;
  // A lone symbol after the last quad that is no symbol at all (a line feed, say) is named
  // as such, before anything else is looked at.
  if (rem == 1) {
    unsigned char last = static_cast<unsigned char>(text[n - 1]);
    if (last != kPad && kTable[last] == kInvalid) return invalid_symbol(n - 1, last);
  }
  // Every quad but the last is plain symbols; the last (complete or not) may hold padding.
  size_t body = n - rem;
  if (rem == 0 && body >= 4) body -= 4;

  std::string out;
  out.reserve(n / 4 * 3 + 3);
  for (size_t i = 0; i < body; i += 4) {
    uint32_t quad = 0;
    for (size_t k = 0; k < 4; ++k) {
      unsigned char c = static_cast<unsigned char>(text[i + k]);
      uint8_t v = kTable[c];
      if (v == kInvalid) return invalid_symbol(i + k, c);
      quad = (quad << 6) | v;
    }
    out.push_back(static_cast<char>(quad >> 16));
    out.push_back(static_cast<char>((quad >> 8) & 0xFF));
    out.push_back(static_cast<char>(quad & 0xFF));
  }

  // The last quad.
  uint8_t symbols[4] = {0, 0, 0, 0};
  size_t count = 0;      // symbols before any padding
  size_t padding = 0;    // "=" seen
  size_t first_pad = 0;  // offset of the first "="
  unsigned char last_symbol = 0;
  for (size_t i = body; i < n; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t at = i - body;
    if (c == kPad) {
      // Padding may only follow two or three symbols.
      if (at < 2) return invalid_symbol(i, c);
      if (padding == 0) first_pad = i;
      ++padding;
      continue;
    }
    // A symbol after padding: the first "=" is the fault.
    if (padding > 0) return invalid_symbol(first_pad, kPad);
    uint8_t v = kTable[c];
    if (v == kInvalid) return invalid_symbol(i, c);
    symbols[count++] = v;
    last_symbol = c;
  }
  if (n > 0 && count < 2) return failure("Invalid input length: " + std::to_string(body + count));
  if ((padding + count) % 4 != 0) return failure("Invalid padding");

  const size_t bytes = count * 6 / 8;
  const uint32_t bits = (uint32_t{symbols[0]} << 26) | (uint32_t{symbols[1]} << 20) | (uint32_t{symbols[2]} << 14) |
                        (uint32_t{symbols[3]} << 8);
  // Bits the last symbol carries beyond the last whole byte must be zero.
  const uint32_t unused = bytes == 0 ? ~uint32_t{0} : (~uint32_t{0} >> (bytes * 8));
  if ((bits & unused) != 0) return failure("Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
                                           std::to_string(body + count - 1) + ".");
  for (size_t k = 0; k < bytes; ++k) out.push_back(static_cast<char>((bits >> (24 - 8 * k)) & 0xFF));
  return out;
}

}  // namespace hm::control_api
