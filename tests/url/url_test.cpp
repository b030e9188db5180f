/*
 * Feeds address text to hm::url::parse and compares the outcome with fixed strings: either a url
 * whose parts and href are read back, or a falsy result whose error holds the reason. Four of the
 * tests are tables walked by a loop, so a new case there is a new row; the other two check one url
 * step by step. The url member is only meaningful when the result is truthy, so the loops test the
 * result before they read it. A second argument to parse gives the base that relative input is
 * resolved against.
 */
#include "url/url.h"

#include <gtest/gtest.h>

#include <string>

using hm::url::parse;

// Each row pairs raw input with the normalised href. In "/a/./b/../c/%2e%2E/d" the "." vanishes,
// ".." removes b, and the encoded ".." removes c, which leaves "/a/d". Port 443 is dropped as the
// default of https, while 8080 stays. 2130706433 is 127 * 2^24 + 1, hence 127.0.0.1. In
// [1:0:0:2:0:0:0:3] the run of three zeros is longer than the run of two, so that one becomes
// "::".
TEST(UrlParse, SerialisesAfterTheStandard) {
  struct Case {
    const char* input;
    const char* href;
  } cases[] = {
      {"  https://Example.COM/a/b?q=1#f \n", "https://example.com/a/b?q=1#f"},
      {"HTTPS://example.com:443/x", "https://example.com/x"},
      {"http://example.com:8080", "http://example.com:8080/"},
      {"https://h/a/./b/../c/%2e%2E/d", "https://h/a/d"},
      {"https://h/dsp/../featf/x", "https://h/featf/x"},
      {"https://h/..", "https://h/"},
      {"https://h\\a\\b", "https://h/a/b"},
      {"https:h/x", "https://h/x"},
      {"https:///h/x", "https://h/x"},
      {"https://u:p@h/", "https://u:p@h/"},
      {"https://a b@h/", "https://a%20b@h/"},
      {"https://h/a b<c>?x y'z#a b", "https://h/a%20b%3Cc%3E?x%20y%27z#a%20b"},
      {"https://h/\xC3\xA9", "https://h/%C3%A9"},
      {"https://h/p\t\na\rth", "https://h/path"},
      {"https://0x7f.1/", "https://127.0.0.1/"},
      {"https://2130706433/", "https://127.0.0.1/"},
      {"https://017700000001/", "https://127.0.0.1/"},
      {"https://[0:0:0:0:0:0:0:1]:9/", "https://[::1]:9/"},
      {"https://[1:0:0:2:0:0:0:3]/", "https://[1:0:0:2::3]/"},
      {"https://[::ffff:192.168.0.1]/", "https://[::ffff:c0a8:1]/"},
      {"https://EX%41MPLE.com/", "https://example.com/"},
      {"https://b\xC3\xBC" "cher.de/", "https://xn--bcher-kva.de/"},
      {"https://example.com./", "https://example.com./"},
      {"mailto:Someone@Example.com", "mailto:Someone@Example.com"},
      {"foo://Host/a/../b", "foo://Host/b"},
      {"foo:/a/b", "foo:/a/b"},
      {"file:///etc/x", "file:///etc/x"},
      {"file://localhost/etc/x", "file:///etc/x"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.input);
    // ASSERT ends the whole test at the first row that does not parse, because the next statement
    // dereferences r.url.
    ASSERT_TRUE(r) << c.input << ": " << r.error;
    EXPECT_EQ(r.url->href(), c.href) << c.input;
  }
}

// The reason is compared word for word, so rewording a message in the parser breaks these rows.
// Port 99999 exceeds 65535, 256 does not fit the last octet, and five numeric parts are one too
// many for IPv4. In "a%25b" the escape decodes to "%", which a domain may not contain.
TEST(UrlParse, RefusesWithTheParsersReason) {
  struct Case {
    const char* input;
    const char* error;
  } cases[] = {
      {"not a url", "relative URL without a base"},
      {"", "relative URL without a base"},
      {"/chat/completions", "relative URL without a base"},
      {"https://", "empty host"},
      {"https://u@/x", "empty host"},
      {"https://h:99999/", "invalid port number"},
      {"https://h:12a/", "invalid port number"},
      {"https://a<b/", "invalid domain character"},
      {"https://a%25b/", "invalid domain character"},
      {"https://1.2.3.256/", "invalid IPv4 address"},
      {"https://1.2.3.4.5/", "invalid IPv4 address"},
      {"https://[::1/", "invalid IPv6 address"},
      {"https://[1:2:3:4:5:6:7:8:9]/", "invalid IPv6 address"},
  };
  for (const auto& c : cases) {
    auto r = parse(c.input);
    // Here the url is read only if the parse unexpectedly succeeded; a refused input has none to
    // print.
    EXPECT_FALSE(r) << c.input << " parsed as " << (r ? r.url->href() : "");
    EXPECT_EQ(r.error, c.error) << c.input;
  }
}

// Scheme, query and fragment come back without their ":", "?" and "#", while pathname keeps its
// leading slash.
TEST(UrlParse, PartsOfAParsedUrl) {
  auto r = parse("https://WWW.Example.com:8443/v1/chat/completions?x=1#frag");
  ASSERT_TRUE(r);
  const auto& u = *r.url;
  EXPECT_EQ(u.scheme(), "https");
  EXPECT_EQ(*u.host(), "www.example.com");
  EXPECT_EQ(u.port(), 8443);
  EXPECT_EQ(u.pathname(), "/v1/chat/completions");
  EXPECT_EQ((std::vector<std::string>{"v1", "chat", "completions"}), u.path_segments());
  EXPECT_EQ(*u.query(), "x=1");
  EXPECT_EQ(*u.fragment(), "frag");

  // With no path written, an https url still has the path "/", which counts as one empty segment
  // and not as an empty list.
  auto bare = parse("https://h");
  EXPECT_EQ((std::vector<std::string>{""}), bare.url->path_segments());
  EXPECT_TRUE(parse("mailto:x@y").url->has_opaque_path());
}

// The base ends in "/dsp/a/b?q#f". "c" replaces the last segment b, and "../x" also removes a.
// "#g" and the empty input keep the query q, but neither keeps the base's fragment f.
TEST(UrlParse, ResolvesAgainstABase) {
  auto base = parse("https://example.com/dsp/a/b?q#f");
  ASSERT_TRUE(base);
  struct Case {
    const char* input;
    const char* href;
  } cases[] = {
      {"c", "https://example.com/dsp/a/c"},
      {"../x", "https://example.com/dsp/x"},
      {"/featf/y", "https://example.com/featf/y"},
      {"//www.example.com/dsp/", "https://www.example.com/dsp/"},
      {"?z", "https://example.com/dsp/a/b?z"},
      {"#g", "https://example.com/dsp/a/b?q#g"},
      {"", "https://example.com/dsp/a/b?q"},
      {"http://other/", "http://other/"},
  };
  for (const auto& c : cases) {
    // Without this pointer, inputs such as "" are refused as relative, as the refusal table shows.
    auto r = parse(c.input, &*base.url);
    ASSERT_TRUE(r) << c.input << ": " << r.error;
    EXPECT_EQ(r.url->href(), c.href) << c.input;
  }
}

TEST(UrlParse, PathSegmentSetter) {
  // u is an object of its own, so every call below replaces the path left by the one before, while
  // query and fragment stay.
  auto u = *parse("https://h/a/b?q=1#f").url;
  // A leading empty segment adds no extra slash: the result is "/models", not "//models". An empty
  // segment in the middle is kept, as "/a//b" shows further down.
  EXPECT_TRUE(u.set_path_segments({"", "models"}));
  EXPECT_EQ(u.href(), "https://h/models?q=1#f");
  // "." and ".." are skipped, not resolved: ".." does not take v1 away. The space is encoded as
  // %20.
  EXPECT_TRUE(u.set_path_segments({"v1", ".", "..", "x y", "models"}));
  EXPECT_EQ(u.href(), "https://h/v1/x%20y/models?q=1#f");
  EXPECT_TRUE(u.set_path_segments({"a", "", "b"}));
  EXPECT_EQ(u.href(), "https://h/a//b?q=1#f");
  // A mailto address has an opaque path with no segments to replace, so the setter returns false.
  auto m = *parse("mailto:a@b").url;
  EXPECT_FALSE(m.set_path_segments({"models"}));
}

// Hosts of special URLs after the URL standard's host parser: percent-decoding, UTF-8 decoding,
// UTS #46 (non-transitional; CheckBidi and CheckJoiners on; CheckHyphens, UseSTD3ASCIIRules
// and VerifyDnsLength off), the forbidden domain code points, then IPv4. A null host is a failure.
TEST(UrlParse, HostsFollowTheStandard) {
  // Only the host varies between rows. The expected text is compared with host(), so it holds
  // neither scheme nor path. "1.2.3.4.\xC3\xA9" stays a domain name because its last label is not
  // a number, whereas a host that is numeric after mapping becomes an IPv4 address.
  struct Case {
    std::string host;
    const char* expected;  // nullptr: the URL does not parse
  } cases[] = {
      // An encoded NUL never cuts a host short.
      {"127.0.0.1%00\xC3\xA9.attacker.test:8080", nullptr},
      {"harrowmint.app%00\xC3\xA9.evil.com", nullptr},
      {"harrowmint.app%00.evil.com", nullptr},
      {"example.com%00", nullptr},
      // Joiners need their context; transitional mapping is never used.
      {"ex\xE2\x80\x8D" "ample.com", nullptr},
      {"ex\xE2\x80\x8C" "ample.com", nullptr},
      {"fa\xC3\x9F.de", "xn--fa-hia.de"},
      {"\xCF\x82.gr", "xn--3xa.gr"},
      // Names UTS #46 admits and IDNA2008 alone would refuse.
      {"\xE2\x98\x83.net", "xn--n3h.net"},
      {"xn--n3h.net", "xn--n3h.net"},
      {"-x.\xC3\xA9.com", "-x.xn--9ca.com"},
      {"ab--c.\xC3\xA9", "ab--c.xn--9ca"},
      {"a..b.\xC3\xA9", "a..b.xn--9ca"},
      {"\xC3\xA9.", "xn--9ca."},
      {"x_y.\xC3\xA9", "x_y.xn--9ca"},
      // Mapping.
      {"EXAMPLE.\xC3\x89", "example.xn--9ca"},
      {"\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3.com", "abc.com"},       // full-width letters
      {"a\xC2\xAD" "b.com", "ab.com"},                                 // soft hyphen is ignored
      {"%F0%9F%92%A9.la", "xn--ls8h.la"},
      {"XN--9CA.com", "xn--9ca.com"},
      // Mapped to a forbidden code point, or nothing left.
      {"ex\xC2\xA0" "ample.com", nullptr},                             // U+00A0 maps to a space
      {"a\xEF\xBC\x8F" "b.com", nullptr},                              // U+FF0F maps to "/"
      {"\xC2\xAD", nullptr},
      // Not UTF-8, disallowed, bad Punycode, bidi and combining marks.
      {"%FF.com", nullptr},
      {"\xEF\xBF\xBD.com", nullptr},
      {"xn--", nullptr},
      {"xn--a.com", nullptr},
      {"\xCC\x81" "ab.com", nullptr},
      {"a\xD7\x90.com", nullptr},
      // IPv4 after mapping.
      {"\xEF\xBC\x90\xEF\xBC\xB8\xEF\xBD\x83\xEF\xBC\x90\xEF\xBC\x8E\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x95\xEF\xBC\x90"
       "\xEF\xBC\x8E\xEF\xBC\x90\xEF\xBC\x91",
       "192.168.0.1"},
      {"127.0.0.1", "127.0.0.1"},
      {"1.2.3.4.\xC3\xA9", "1.2.3.4.xn--9ca"},
  };
  for (const auto& c : cases) {
    std::string input = "https://" + c.host + "/x";
    auto r = parse(input);
    if (!c.expected) {
      // PrintToString escapes bytes, so a failure message tells apart hosts that would look alike
      // when printed raw.
      EXPECT_FALSE(r) << testing::PrintToString(c.host) << " parsed as " << (r ? r.url->href() : "");
      continue;
    }
    ASSERT_TRUE(r) << testing::PrintToString(c.host) << ": " << r.error;
    EXPECT_EQ(*r.url->host(), c.expected) << testing::PrintToString(c.host);
  }
}
