#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hm::text {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// Feeds the pieces one by one; returns the text of each piece and of the end.
std::vector<std::string> feed(const std::vector<std::string>& pieces) {
  Utf8StreamDecoder d;
  std::vector<std::string> out;
  for (const auto& p : pieces) {
    std::string text;
    d.decode(p, text);
    out.push_back(text);
  }
  std::string end;
  d.finish(end);
  out.push_back(end);
  return out;
}

TEST(Utf8Stream, CharactersSplitBetweenReadsArriveWhole) {
  struct Case {
    std::vector<std::string> pieces;
    std::vector<std::string> texts;  // per piece, then the end
  };
  const std::vector<Case> cases = {
      {{"\xC3", "\xA9"}, {"", "\xC3\xA9", ""}},                                   // é split 1+1
      {{"a\xE2", "\x82\xAC" "b"}, {"a", "\xE2\x82\xAC" "b", ""}},                 // € split 1+2
      {{"\xE2\x82", "\xAC"}, {"", "\xE2\x82\xAC", ""}},                           // € split 2+1
      {{"\xF0", "\x9F", "\x98", "\x80!"}, {"", "", "", "\xF0\x9F\x98\x80!", ""}},  // 😀 over four reads
      {{"x\xF0\x9F\x98", "\x80"}, {"x", "\xF0\x9F\x98\x80", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(feed(c.pieces), c.texts);
}

TEST(Utf8Stream, InvalidBytesBecomeOneReplacementPerMaximalSubpart) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"\xFF", R},
      {"a\xFF" "b", "a" + R + "b"},
      {"\x80\x80", R + R},                        // lone continuation bytes, one each
      {"\xC0\xAF", R + R},                        // overlong lead: each byte alone
      {"\xE2\x82" "A", R + "A"},                  // truncated sequence: one for the prefix
      {"\xED\xA0\x80", R + R + R},                // surrogate: ED's second byte out of range
      {"\xF4\x90\x80\x80", R + R + R + R},        // above U+10FFFF
      {"\xF0\x9F\x98" "\xC3\xA9", R + "\xC3\xA9"},  // cut 4-byte prefix then a valid é
      {"\xE0\x9F\x80", R + R + R},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.text);
    EXPECT_EQ(feed({c.bytes}), (std::vector<std::string>{c.text, ""}));
  }
}

TEST(Utf8Stream, CarriedPrefixBrokenByTheNextReadAndPartialAtTheEnd) {
  // The kept prefix is invalid once the next byte arrives: one U+FFFD, then that byte.
  EXPECT_EQ(feed({"\xE2\x82", "A"}), (std::vector<std::string>{"", R + "A", ""}));
  EXPECT_EQ(feed({"\xC3", "\xC3\xA9"}), (std::vector<std::string>{"", R + "\xC3\xA9", ""}));
  // Output that ends inside a character: one U+FFFD at the end.
  EXPECT_EQ(feed({"ok\xF0\x9F"}), (std::vector<std::string>{"ok", R}));
  EXPECT_EQ(feed({"\xE2", "\x82"}), (std::vector<std::string>{"", "", R}));
  // A lone ASCII read is passed through as it is, bytes of 4096 included.
  std::string big(4096, 'z');
  EXPECT_EQ(feed({big}), (std::vector<std::string>{big, ""}));
}

}  // namespace
}  // namespace hm::text
