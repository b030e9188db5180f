#pragma once
// Random texts over A-Z, a-z, 0-9 from the system's cryptographic generator.

#include <cstddef>
#include <string>

namespace hm::control {

inline constexpr std::size_t kTokenLength = 48;       // control token, bridge request ids
inline constexpr std::size_t kInstanceIdLength = 8;

// `length` characters, each uniform over the 62 without bias.
std::string generate_random_token(std::size_t length = kTokenLength);

}  // namespace hm::control
