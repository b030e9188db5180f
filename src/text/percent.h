#pragma once
// Hex digits and percent decoding.

#include <string>
#include <string_view>

namespace hm::text {

// The value of an ASCII hex digit, or -1.
constexpr int hex_digit_value(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr bool is_hex_digit(int c) { return hex_digit_value(c) >= 0; }

// Every "%" followed by two hex digits becomes that byte; malformed escapes stay as they are.
// With `plus_is_space`, "+" becomes a space (form-encoded queries).
std::string percent_decode(std::string_view text, bool plus_is_space = false);

}  // namespace hm::text
