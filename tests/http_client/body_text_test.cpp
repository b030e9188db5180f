#include "http_client/body_text.h"

#include <gtest/gtest.h>

#include "text/utf8.h"

using namespace hm::http;
using hm::text::Utf8StreamDecoder;

TEST(BodyText, LossyUtf8ReplacesEachIllFormedSubpart) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xE2\x82" "x", "\xEF\xBF\xBD" "x"},            // truncated three-byte sequence: one U+FFFD
      {"\xE2\x82", "\xEF\xBF\xBD"},                    // cut at the end
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate: each byte replaced
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},        // overlong
  };
  for (const auto& c : cases) EXPECT_EQ(hm::text::utf8_lossy(c.in), c.out) << c.in;
}

TEST(BodyText, StreamDecoderCarriesASplitCharacter) {
  const std::string text = "x\xF0\x9F\x98\x80y\xC3\xA9";
  // Every way of cutting the text in two gives the same characters, never U+FFFD.
  for (size_t cut = 0; cut <= text.size(); ++cut) {
    Utf8StreamDecoder d;
    std::string out = d.decode(text.substr(0, cut));
    out += d.decode(text.substr(cut));
    out += d.finish();
    EXPECT_EQ(out, text) << "cut at " << cut;
  }
  Utf8StreamDecoder d;
  EXPECT_EQ(d.decode("a\xE2\x82"), "a");
  EXPECT_EQ(d.finish(), "\xEF\xBF\xBD");  // an unfinished character at the end is replaced
  Utf8StreamDecoder bad;
  EXPECT_EQ(bad.decode("\xE2" "a"), "\xEF\xBF\xBD" "a");
}

TEST(BodyText, CharsetAndReasonPhrases) {
  EXPECT_EQ(decode_body("caf\xE9", "text/plain; charset=ISO-8859-1"), "caf\xC3\xA9");
  EXPECT_EQ(decode_body("caf\xC3\xA9", "application/json"), "caf\xC3\xA9");
  EXPECT_EQ(decode_body("\xFF", ""), "\xEF\xBF\xBD");
  EXPECT_EQ(status_with_reason(404), "404 Not Found");
  EXPECT_EQ(status_with_reason(502), "502 Bad Gateway");
  EXPECT_EQ(status_with_reason(299), "299 <unknown status code>");
}
