#pragma once
// A URL parser and serialiser after the WHATWG URL standard, as far as the
// program needs it: absolute and relative parsing, special and non-special
// schemes, domains (with IDNA for non-ASCII names), IPv4, IPv6, ports,
// dot-segment resolution and the percent-encode sets. The text a caller checks
// is `href()`, and that is the text it sends.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hm::url {

class Url {
 public:
  const std::string& scheme() const { return scheme_; }
  const std::string& username() const { return username_; }
  const std::string& password() const { return password_; }
  // The serialised host (a domain, "[v6]", a dotted IPv4 address or an opaque host); none when absent.
  const std::optional<std::string>& host() const { return host_; }
  std::optional<uint16_t> port() const { return port_; }
  // The port, or the scheme's default when none is given.
  std::optional<uint16_t> port_or_default() const;
  const std::optional<std::string>& query() const { return query_; }
  const std::optional<std::string>& fragment() const { return fragment_; }

  bool is_special() const;
  // A URL such as "mailto:x" whose path is one opaque text rather than segments.
  bool has_opaque_path() const { return opaque_path_; }
  // Path segments; empty for an opaque path.
  const std::vector<std::string>& path_segments() const { return path_; }
  // The serialised path ("/a/b", or the opaque text).
  std::string pathname() const;

  // Replaces the path with `segments`, skipping "." and ".." and letting an empty
  // first segment add nothing. Returns false (nothing changed) for an opaque path.
  bool set_path_segments(const std::vector<std::string>& segments);

  std::string href() const;

 private:
  friend class Parser;
  std::string scheme_;
  std::string username_;
  std::string password_;
  std::optional<std::string> host_;
  std::optional<uint16_t> port_;
  std::vector<std::string> path_;
  bool opaque_path_ = false;
  std::string opaque_;
  std::optional<std::string> query_;
  std::optional<std::string> fragment_;
};

struct ParseResult {
  std::optional<Url> url;
  std::string error;  // the reason when `url` is empty
  explicit operator bool() const { return url.has_value(); }
};

// Parses `input`, optionally against `base`.
ParseResult parse(std::string_view input, const Url* base = nullptr);

// Host parsing on its own (used by tests and by the parser).
std::optional<std::string> parse_host(std::string_view input, bool special, std::string* error);

}  // namespace hm::url
