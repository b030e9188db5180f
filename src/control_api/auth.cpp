/*
 * Compares the request's authorization header with the expected bearer text, giving nothing on
 * success and the same 401 for each kind of mismatch.
 */
#include "control_api/auth.h"

#include <sodium.h>

#include <string>

namespace hm::control_api {

std::optional<ControlApiError> check_control_token(const HeaderList& headers, std::string_view token) {
  const ControlApiError refused{401, std::string(kTokenError)};
  const std::string* value = find_header(headers, "authorization");
  if (!value) return refused;
  for (unsigned char c : *value)
    if (!((c >= 0x20 && c <= 0x7E) || c == '\t')) return refused;
  std::string expected = "Bearer ";
  expected.append(token);
  // sodium_memcmp reads expected.size() bytes from both buffers, so lengths must agree first.
  if (value->size() != expected.size()) return refused;
  if (sodium_memcmp(value->data(), expected.data(), expected.size()) != 0) return refused;
  return std::nullopt;
}

}  // namespace hm::control_api
