// Feeds arbitrary bytes to the URL parser, alone and against a base. Beyond "no crash, no hang,
// no sanitizer report" it checks what must hold for every URL it accepts:
//  - the serialised text is printable ASCII (nothing raw leaks through: every other byte is
//    percent-encoded or refused);
//  - a special URL's host is lower-case ASCII without a forbidden domain code point, so it
//    names exactly the host a request will go to;
//  - parsing the serialised text again gives the same text.
// The first byte chooses whether the rest is parsed against a fixed base.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

[[noreturn]] void fail(const char* what, std::string_view input, std::string_view href) {
  std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes): %.*s\nhref: %.*s\n", what, input.size(),
               static_cast<int>(input.size()), input.data(), static_cast<int>(href.size()), href.data());
  std::abort();
}

bool forbidden_in_domain(unsigned char c) {
  switch (c) {
    case ' ': case '#': case '/': case ':': case '<': case '>': case '?': case '@': case '[': case '\\':
    case ']': case '^': case '|': case '%':
      return true;
    default:
      return c <= 0x1F || c >= 0x7F;
  }
}

void check(const hm::url::Url& url, std::string_view input, const hm::url::Url* base) {
  const std::string href = url.href();
  for (unsigned char c : href)
    if (c < 0x20 || c > 0x7E) fail("a byte outside printable ASCII in the serialised URL", input, href);
  if (url.is_special() && url.host() && url.scheme() != "file") {
    const std::string& host = *url.host();
    if (host.empty()) fail("a special URL with an empty host", input, href);
    if (host.front() != '[') {
      for (unsigned char c : host) {
        if (forbidden_in_domain(c)) fail("a forbidden domain code point in the host", input, href);
        if (c >= 'A' && c <= 'Z') fail("an upper-case host", input, href);
      }
    }
  }
  auto again = hm::url::parse(href, base);
  if (!again) fail("the serialised URL does not parse", input, href);
  if (again.url->href() != href) fail("the serialised URL parses to another text", input, again.url->href());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const hm::url::Url base = *hm::url::parse("https://user:pass@example.com:8080/dsp/a/b?q=1#f").url;
  const bool with_base = data[0] & 1;
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
  const hm::url::Url* b = with_base ? &base : nullptr;
  auto parsed = hm::url::parse(input, b);
  if (parsed) check(*parsed.url, input, b);
  // The host parser on its own, as a special host.
  std::string error;
  if (auto host = hm::url::parse_host(input, true, &error)) {
    for (unsigned char c : *host)
      if (host->front() != '[' && forbidden_in_domain(c)) fail("parse_host gave a forbidden code point", input, *host);
  }
  return 0;
}
