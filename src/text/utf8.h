#pragma once
// UTF-8 checks and decoders. Invalid input becomes U+FFFD, one per maximal subpart of an
// ill-formed sequence (a lead byte and the continuation bytes that fit it so far), so every
// decoder here gives the same text for the same bytes, whole or in pieces.

#include <cstddef>
#include <string>
#include <string_view>

namespace hm::text {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// One step of decoding at s[i] (i < s.size()).
struct Utf8Step {
  std::size_t length = 1;   // bytes taken: the whole sequence, or its maximal invalid subpart
  char32_t code_point = 0;  // valid only when `valid`
  bool valid = false;
  bool truncated = false;   // invalid only because the bytes end before the sequence does
};
Utf8Step utf8_step(std::string_view s, std::size_t i);

bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

void append_utf8(std::string& out, char32_t code_point);

// Decodes a byte stream that arrives in pieces: a character split between two pieces is
// carried into the next one; `finish` replaces what is still held.
class Utf8StreamDecoder {
 public:
  // Appends the text of `bytes` to `out`.
  void decode(std::string_view bytes, std::string& out);
  std::string decode(std::string_view bytes) {
    std::string out;
    decode(bytes, out);
    return out;
  }
  void finish(std::string& out);
  std::string finish() {
    std::string out;
    finish(out);
    return out;
  }
  bool has_pending() const { return carry_len_ > 0; }

 private:
  char carry_[4] = {};
  std::size_t carry_len_ = 0;
};

}  // namespace hm::text
