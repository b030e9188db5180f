#pragma once
// Unicode white space (the White_Space property): U+0009-U+000D, U+0020, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F and U+3000. The one rule for every
// "blank" and every trim of user-visible text.

#include <string_view>

namespace hm::text {

bool is_white_space(char32_t code_point);

// `text` without leading and trailing white space. Bytes that are not valid UTF-8 are not
// white space (and are kept).
std::string_view trim_white_space(std::string_view text);

// True when `text` is empty or only white space.
inline bool is_blank(std::string_view text) { return trim_white_space(text).empty(); }

}  // namespace hm::text
