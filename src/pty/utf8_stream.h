#pragma once
// UTF-8 decoding of a byte stream that arrives in pieces. A character whose bytes are
// split between two pieces is carried into the next one; invalid bytes become U+FFFD,
// one per maximal invalid subpart.

#include <cstddef>
#include <string>
#include <string_view>

namespace hm::pty {

class Utf8StreamDecoder {
 public:
  // Appends the text of `bytes` to `out`. A valid but incomplete sequence at the end is
  // kept back for the next call.
  void decode(std::string_view bytes, std::string& out);
  // The stream has ended: a sequence still kept back becomes one U+FFFD.
  void finish(std::string& out);
  bool has_pending() const { return carry_len_ > 0; }

 private:
  unsigned char carry_[4] = {};
  std::size_t carry_len_ = 0;
};

// Decodes a complete byte string on its own (a trailing partial sequence becomes U+FFFD).
std::string decode_utf8_lossy(std::string_view bytes);

}  // namespace hm::pty
