/*
 * Checks that text kept under a character limit is counted in UTF-8 code points, so a cut falls
 * between characters and not inside one. The one-shot helper is tested with a table, and the
 * accumulating buffer with boundary cases and random pieces. The buffer tests read the return
 * value of each checked append as "something was dropped", then compare the character count, byte
 * count and text with values worked out by hand or from a simple model.
 */
#include "control_state/tail_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace hm::control {
namespace {

std::string repeat(const std::string& s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(KeepLastChars, CountsCodePointsAndNeverSplitsThem) {
  struct Case {
    std::string text;
    std::size_t limit;
    std::string kept;
    bool cut;
  };
  // With limit 2, the euro sign (3 bytes), the emoji (4 bytes) and x make three characters, so the
  // first 3 bytes go and 5 remain. Limit 0 keeps nothing, yet still reports a cut because text was
  // lost.
  const std::vector<Case> cases = {
      {"", 3, "", false},
      {"abc", 3, "abc", false},
      {"abcd", 3, "bcd", true},
      {"h\xC3\xA9llo", 4, "\xC3\xA9llo", true},               // é is one character
      {"\xE2\x82\xAC\xF0\x9F\x98\x80x", 2, "\xF0\x9F\x98\x80x", true},  // € dropped, 😀 kept whole
      {"\xF0\x9F\x98\x80", 1, "\xF0\x9F\x98\x80", false},
      {"ab", 0, "", true},
  };
  for (const auto& c : cases) {
    auto kept = keep_last_chars(c.text, c.limit);
    EXPECT_EQ(kept.text, c.kept) << c.text;
    EXPECT_EQ(kept.cut, c.cut) << c.text;
  }
}

TEST(TailText, KeepsExactlyTheLimitAtTheBoundary) {
  TailText tail(200'000);
  EXPECT_FALSE(tail.append(std::string(199'990, 'x')));
  EXPECT_FALSE(tail.append("0123456789"));
  EXPECT_EQ(tail.chars(), 200'000u);
  // The buffer is exactly full here, so one more character pushes out the oldest x: 199,990 - 1
  // leaves the 199,989 counted below.
  EXPECT_TRUE(tail.append("!"));
  EXPECT_EQ(tail.chars(), 200'000u);
  std::string text = tail.text();
  EXPECT_EQ(text.size(), 200'000u);
  EXPECT_EQ(text.substr(0, 10), std::string(10, 'x'));
  EXPECT_EQ(text.substr(text.size() - 11), "0123456789!");
  EXPECT_EQ(std::count(text.begin(), text.end(), 'x'), 199'989);
}

TEST(TailText, LimitCountsCharactersNotBytes) {
  TailText tail(200'000);
  std::string three = "\xE2\x82\xAC";  // €
  EXPECT_FALSE(tail.append(repeat(three, 200'000)));
  EXPECT_EQ(tail.chars(), 200'000u);
  EXPECT_EQ(tail.bytes(), 600'000u);
  EXPECT_TRUE(tail.append("a"));
  // One 3-byte character leaves and one 1-byte character enters: 600,000 - 3 + 1.
  EXPECT_EQ(tail.bytes(), 599'998u);
  EXPECT_EQ(tail.text().substr(tail.bytes() - 4), three + "a");
}

TEST(TailText, OnePieceLargerThanTheLimitReplacesEverything) {
  TailText tail(5);
  tail.append("ab");
  // The literal is split because a hex escape would otherwise swallow the digits after it. The
  // piece has 8 characters, so its own first three are dropped too.
  EXPECT_TRUE(tail.append("\xC3\xA9" "1234567"));
  EXPECT_EQ(tail.text(), "34567");
  EXPECT_TRUE(tail.append("xyzuv"));  // exactly the limit: the old text goes
  EXPECT_EQ(tail.text(), "xyzuv");
}

// Random pieces of mixed-width characters against the plain definition: the last
// `limit` code points of everything appended so far.
TEST(TailText, MatchesTheDefinitionForRandomPieces) {
  const std::vector<std::string> alphabet = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\n"};
  std::mt19937 rng(7);
  for (std::size_t limit : {1u, 7u, 64u, 5000u}) {
    TailText tail(limit);
    std::vector<std::string> all;  // one entry per character
    for (int step = 0; step < 400; ++step) {
      // The expected cut depends on what the buffer still holds, not on everything ever appended.
      std::size_t kept_before = std::min(all.size(), limit);
      std::size_t len = rng() % (step % 50 == 0 ? 9000 : 40);
      std::string piece;
      for (std::size_t i = 0; i < len; ++i) {
        const auto& ch = alphabet[rng() % alphabet.size()];
        piece += ch;
        all.push_back(ch);
      }
      EXPECT_EQ(tail.append(piece), kept_before + len > limit) << "step " << step;
      std::size_t total = all.size();
      std::size_t first = total > limit ? total - limit : 0;
      std::string want;
      for (std::size_t i = first; i < total; ++i) want += all[i];
      ASSERT_EQ(tail.text(), want) << "limit " << limit << " step " << step;
      ASSERT_EQ(tail.chars(), total - first);
      // Goes up to limit + 2, so requests for more characters than are held are covered; those
      // return the whole kept text.
      std::size_t n = rng() % (limit + 3);
      std::string tail_want;
      for (std::size_t i = (total - first > n ? total - n : first); i < total; ++i) tail_want += all[i];
      ASSERT_EQ(tail.last_chars(n), tail_want);
    }
  }
}

}  // namespace
}  // namespace hm::control
