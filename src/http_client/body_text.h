#pragma once
// Turning response bytes into text: UTF-8 with each ill-formed sequence replaced
// by U+FFFD, all at once or chunk by chunk (a character split between chunks is
// carried over), and the reason phrases of status codes.

#include <string>
#include <string_view>

namespace hm::http {

std::string decode_utf8_lossy(std::string_view bytes);

class Utf8StreamDecoder {
 public:
  // Decodes `chunk`, keeping an unfinished character for the next call.
  std::string feed(std::string_view chunk);
  // Whatever is still held at the end of the body (replaced, as it is incomplete).
  std::string finish();

 private:
  std::string carry_;
};

// Decodes a body by the charset of its Content-Type (UTF-8 when none; ISO-8859-1 and
// US-ASCII are widened byte by byte; other charsets are read as UTF-8).
std::string decode_body(std::string_view bytes, std::string_view content_type);

// "404 Not Found"; a code without a standard phrase gets "<unknown status code>".
std::string status_with_reason(long code);

}  // namespace hm::http
