#pragma once
// Standard base64 (A-Z, a-z, 0-9, "+", "/") read strictly: canonical "=" padding is
// required, so the text's length is a multiple of 4, and the unused bits of the last
// symbol must be zero. Errors name the first offending byte by its value and offset.

#include <string>
#include <string_view>
#include <variant>

namespace hm::control_api {

struct Base64Error {
  std::string message;
};

// The decoded bytes, or an error with one of the messages
//   "Invalid symbol {byte}, offset {offset}."
//   "Invalid input length: {symbols}"
//   "Invalid last symbol {byte}, offset {offset}."
//   "Invalid padding"
// An empty text decodes to no bytes.
std::variant<std::string, Base64Error> decode_base64_strict(std::string_view text);

}  // namespace hm::control_api
