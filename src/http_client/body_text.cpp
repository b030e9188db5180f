/*
 * Turns raw reply bytes into UTF-8 text and numeric status codes into display text. The decoder
 * picks one of two paths from the content type: single-byte charsets are widened here, and
 * everything else goes to the lossy UTF-8 reader. The two functions are independent and keep no
 * state between calls, so they need no locking or call order.
 */
#include "http_client/body_text.h"

#include <cctype>

#include "text/utf8.h"

namespace hm::http {

std::string decode_body(std::string_view bytes, std::string_view content_type) {
  std::string lowered;
  // Lowercasing lets "Charset=Latin1" match the lowercase literals below. The cast to unsigned
  // char is needed because std::tolower is undefined for negative values other than EOF, which
  // bytes above 0x7F would be where char is signed.
  for (char c : content_type) lowered += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string charset;
  auto pos = lowered.find("charset=");
  if (pos != std::string::npos) {
    // Skips the 8 characters of "charset="; the bounds check covers a header that ends right
    // there, which leaves the charset empty and so selects UTF-8.
    size_t b = pos + 8;
    if (b < lowered.size() && lowered[b] == '"') ++b;
    // The value ends at a semicolon, quote, space or the end of the text: `text/html;
    // charset="ISO-8859-1"` gives `iso-8859-1`.
    size_t e = b;
    while (e < lowered.size() && lowered[e] != ';' && lowered[e] != '"' && lowered[e] != ' ') ++e;
    charset = lowered.substr(b, e - b);
  }
  if (charset == "iso-8859-1" || charset == "latin1" || charset == "us-ascii" || charset == "ascii") {
    std::string out;
    // The loop variable must be unsigned: as a signed char, a high byte would be negative, pass
    // the `< 0x80` test and be copied unwidened.
    for (unsigned char c : bytes) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else {
        // Latin-1 values equal their code points, so two UTF-8 bytes suffice: 0xE9 becomes 0xC3
        // 0xA9. Bytes above 0x7F under an ASCII label take this path too.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
  return hm::text::utf8_lossy(bytes);
}

// The number is kept even when no phrase is known, so 599 gives "599 <unknown status code>".
std::string status_with_reason(long code) {
  const char* reason = nullptr;
  switch (code) {
    case 100: reason = "Continue"; break;
    case 101: reason = "Switching Protocols"; break;
    case 102: reason = "Processing"; break;
    case 200: reason = "OK"; break;
    case 201: reason = "Created"; break;
    case 202: reason = "Accepted"; break;
    case 203: reason = "Non Authoritative Information"; break;
    case 204: reason = "No Content"; break;
    case 205: reason = "Reset Content"; break;
    case 206: reason = "Partial Content"; break;
    case 207: reason = "Multi-Status"; break;
    case 208: reason = "Already Reported"; break;
    case 226: reason = "IM Used"; break;
    case 300: reason = "Multiple Choices"; break;
    case 301: reason = "Moved Permanently"; break;
    case 302: reason = "Found"; break;
    case 303: reason = "See Other"; break;
    case 304: reason = "Not Modified"; break;
    case 305: reason = "Use Proxy"; break;
    case 307: reason = "Temporary Redirect"; break;
    case 308: reason = "Permanent Redirect"; break;
    case 400: reason = "Bad Request"; break;
    case 401: reason = "Unauthorized"; break;
    case 402: reason = "Payment Required"; break;
    case 403: reason = "Forbidden"; break;
    case 404: reason = "Not Found"; break;
    case 405: reason = "Method Not Allowed"; break;
    case 406: reason = "Not Acceptable"; break;
    case 407: reason = "Proxy Authentication Required"; break;
    case 408: reason = "Request Timeout"; break;
    case 409: reason = "Conflict"; break;
    case 410: reason = "Gone"; break;
    case 411: reason = "Length Required"; break;
    case 412: reason = "Precondition Failed"; break;
    case 413: reason = "Payload Too Large"; break;
    case 414: reason = "URI Too Long"; break;
    case 415: reason = "Unsupported Media Type"; break;
    case 416: reason = "Range Not Satisfiable"; break;
    case 417: reason = "Expectation Failed"; break;
    case 418: reason = "I'm a teapot"; break;
    case 421: reason = "Misdirected Request"; break;
    case 422: reason = "Unprocessable Entity"; break;
    case 423: reason = "Locked"; break;
    case 424: reason = "Failed Dependency"; break;
    case 426: reason = "Upgrade Required"; break;
    case 428: reason = "Precondition Required"; break;
    case 429: reason = "Too Many Requests"; break;
    case 431: reason = "Request Header Fields Too Large"; break;
    case 451: reason = "Unavailable For Legal Reasons"; break;
    case 500: reason = "Internal Server Error"; break;
    case 501: reason = "Not Implemented"; break;
    case 502: reason = "Bad Gateway"; break;
    case 503: reason = "Service Unavailable"; break;
    case 504: reason = "Gateway Timeout"; break;
    case 505: reason = "HTTP Version Not Supported"; break;
    case 506: reason = "Variant Also Negotiates"; break;
    case 507: reason = "Insufficient Storage"; break;
    case 508: reason = "Loop Detected"; break;
    case 510: reason = "Not Extended"; break;
    case 511: reason = "Network Authentication Required"; break;
    default: break;
  }
  return std::to_string(code) + " " + (reason ? reason : "<unknown status code>");
}

}  // namespace hm::http
