#pragma once
// Unicode white space.

#include <cstdint>
#include <string_view>

namespace hm::text {

// True for the code points with the Unicode White_Space property: tab to carriage
// return, space, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F,
// U+3000.
bool is_white_space(uint32_t code_point);

// `text` without leading and trailing Unicode white space. Bytes that are not valid
// UTF-8 are never white space and stop the trim.
std::string_view trim_white_space(std::string_view text);

}  // namespace hm::text
