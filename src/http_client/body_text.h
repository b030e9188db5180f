#pragma once
// Turning response bytes into text by their charset, and the reason phrases of status codes.
// UTF-8 decoding itself (whole or chunk by chunk) is text/utf8.h.

#include <string>
#include <string_view>

namespace hm::http {

// Decodes a body by the charset of its Content-Type (UTF-8 when none; ISO-8859-1 and
// US-ASCII are widened byte by byte; other charsets are read as UTF-8).
std::string decode_body(std::string_view bytes, std::string_view content_type);

// "404 Not Found"; a code without a standard phrase gets "<unknown status code>".
std::string status_with_reason(long code);

}  // namespace hm::http
