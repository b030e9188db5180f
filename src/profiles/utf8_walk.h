#pragma once

#include <cstddef>
#include <string_view>

namespace hm::profiles {

// Length of the UTF-8 sequence at s[i] (i < s.size()); *valid tells whether it is one whole
// scalar value. An invalid sequence's length is its maximal invalid subpart (at least 1).
std::size_t utf8_step(std::string_view s, std::size_t i, bool* valid);

}  // namespace hm::profiles
