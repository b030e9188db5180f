#include "url/url.h"

#include <gtest/gtest.h>

using hm::url::parse;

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
    ASSERT_TRUE(r) << c.input << ": " << r.error;
    EXPECT_EQ(r.url->href(), c.href) << c.input;
  }
}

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
    EXPECT_FALSE(r) << c.input << " parsed as " << (r ? r.url->href() : "");
    EXPECT_EQ(r.error, c.error) << c.input;
  }
}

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

  auto bare = parse("https://h");
  EXPECT_EQ((std::vector<std::string>{""}), bare.url->path_segments());
  EXPECT_TRUE(parse("mailto:x@y").url->has_opaque_path());
}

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
    auto r = parse(c.input, &*base.url);
    ASSERT_TRUE(r) << c.input << ": " << r.error;
    EXPECT_EQ(r.url->href(), c.href) << c.input;
  }
}

TEST(UrlParse, PathSegmentSetter) {
  auto u = *parse("https://h/a/b?q=1#f").url;
  EXPECT_TRUE(u.set_path_segments({"", "models"}));
  EXPECT_EQ(u.href(), "https://h/models?q=1#f");
  EXPECT_TRUE(u.set_path_segments({"v1", ".", "..", "x y", "models"}));
  EXPECT_EQ(u.href(), "https://h/v1/x%20y/models?q=1#f");
  EXPECT_TRUE(u.set_path_segments({"a", "", "b"}));
  EXPECT_EQ(u.href(), "https://h/a//b?q=1#f");
  auto m = *parse("mailto:a@b").url;
  EXPECT_FALSE(m.set_path_segments({"models"}));
}
