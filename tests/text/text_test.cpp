/*
 * Runs the hm::text helpers for UTF-8, percent escapes and white space over tables of inputs and
 * expected outputs. The lossy-decoding table feeds two tests: one decodes each row by itself, the
 * other joins the rows' bytes and checks that streamed decoding gives the same text as decoding in
 * one go. Bytes are written as hex escapes so that ill-formed input reaches the decoders exactly
 * as meant.
 */
#include <gtest/gtest.h>

#include <string>

#include "text/percent.h"
#include "text/utf8.h"
#include "text/white_space.h"

namespace {

using namespace hm::text;

// U+FFFD in UTF-8; in the tables one R stands for one replaced subpart, however many bytes that
// subpart had.
const std::string R = "\xEF\xBF\xBD";

struct LossyCase {
  std::string bytes;
  std::string text;
};

// One U+FFFD per maximal subpart of an ill-formed sequence (Unicode's recommended practice).
const LossyCase kLossy[] = {
    {"", ""},
    {"plain ascii", "plain ascii"},
    {"\xC3\xA9", "\xC3\xA9"},
    {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    {"\x80", R},
    {"\xC0\xAF", R + R},                      // overlong lead: each byte alone
    {"\xE0\x80\xAF", R + R + R},              // E0 takes only A0..BF second
    {"\xED\xA0\x80", R + R + R},              // surrogate
    {"\xF4\x90\x80\x80", R + R + R + R},      // above U+10FFFF
    {"\xE2\x82", R},                          // truncated at the end: one
    {"\xE2\x82" "A", R + "A"},                // cut by an ASCII byte
    {"\xF0\x9F\x98", R},
    {"\xF0\x9F\x98" "\xF0\x9F\x98\x80", R + "\xF0\x9F\x98\x80"},
    {"\xFF\xFE", R + R},
    {"a\xC3", "a" + R},
    {std::string("\0x", 2), std::string("\0x", 2)},
};

TEST(Utf8, LossyDecodingAndValidity) {
  for (const auto& c : kLossy) {
    EXPECT_EQ(utf8_lossy(c.bytes), c.text) << testing::PrintToString(c.bytes);
    // Decoding changes ill-formed input and leaves well-formed input alone, so equal columns
    // double as the expected validity.
    EXPECT_EQ(is_valid_utf8(c.bytes), c.bytes == c.text) << testing::PrintToString(c.bytes);
  }
  // The eight-byte fast path stops at the right byte.
  std::string long_text = std::string(13, 'a') + "\xC3" + std::string(9, 'b');
  // The bad byte is at index 13, the sixth byte of the second block of eight, so the decoder has
  // to leave the fast path in mid-block and keep the five letters before it.
  EXPECT_EQ(utf8_lossy(long_text), std::string(13, 'a') + R + std::string(9, 'b'));
  EXPECT_FALSE(is_valid_utf8(long_text));
}

TEST(Utf8, StreamDecodingMatchesWholeDecodingAtEverySplit) {
  std::string all;
  for (const auto& c : kLossy) all += c.bytes;
  // Taken from the joined bytes, not from the joined `text` column, so it stays right even if the
  // next row completes a row's cut sequence.
  const std::string whole = utf8_lossy(all);
  for (size_t a = 0; a <= all.size(); ++a) {
    // The second cut starts at b == a, which feeds an empty middle piece, then moves in steps of
    // three to limit the number of runs.
    for (size_t b = a; b <= all.size(); b += 3) {
      Utf8StreamDecoder d;
      std::string out = d.decode(all.substr(0, a));
      out += d.decode(all.substr(a, b - a));
      out += d.decode(all.substr(b));
      out += d.finish();
      ASSERT_EQ(out, whole) << "split at " << a << " and " << b;
    }
  }
  // Byte by byte, with a held character at the end.
  Utf8StreamDecoder d;
  std::string out;
  // This overload appends to `out`: é stays there while E2 and 82 add nothing, because they are
  // held as the start of an unfinished character.
  for (char ch : std::string("\xC3\xA9\xE2\x82")) d.decode(std::string_view(&ch, 1), out);
  EXPECT_EQ(out, "\xC3\xA9");
  EXPECT_TRUE(d.has_pending());
  d.finish(out);
  EXPECT_EQ(out, "\xC3\xA9" + R);
}

TEST(Utf8, StepsAndEncoding) {
  Utf8Step s = utf8_step("\xE3\x80\x80x", 0);
  EXPECT_TRUE(s.valid);
  EXPECT_EQ(s.length, 3u);
  EXPECT_EQ(s.code_point, U'\u3000');
  s = utf8_step("\xE3\x80", 0);
  EXPECT_FALSE(s.valid);
  EXPECT_TRUE(s.truncated);
  // The length of a truncated step covers the bytes present, here both of them.
  EXPECT_EQ(s.length, 2u);
  // The values cover each encoded length: one byte for U+0000 and A, two for é, three for €, four
  // for the last two.
  for (char32_t cp : {U'\0', U'A', U'\u00E9', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) {
    std::string out;
    append_utf8(out, cp);
    Utf8Step back = utf8_step(out, 0);
    EXPECT_TRUE(back.valid);
    EXPECT_EQ(back.code_point, cp);
    EXPECT_EQ(back.length, out.size());
  }
}

// A percent sign without two hex digits after it stays as it is and scanning goes on with the next
// character, so "%%41" gives "%A". With `plus` set, a literal + becomes a space, but a decoded %2B
// stays a +.
TEST(Percent, DecodingAndHexDigits) {
  struct Case {
    std::string in;
    bool plus;
    std::string out;
  } cases[] = {
      {"a%20b", false, "a b"},       {"%41%4a%4A", false, "AJJ"},  {"%", false, "%"},
      {"%4", false, "%4"},           {"%4g", false, "%4g"},        {"%%41", false, "%A"},
      {"a+b", false, "a+b"},         {"a+b", true, "a b"},         {"%2B", true, "+"},
      {"%00x", false, std::string("\0x", 2)},                      {"x%C3%A9", false, "x\xC3\xA9"},
      {"%zz%41", false, "%zzA"},     {"", false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(percent_decode(c.in, c.plus), c.out) << c.in;
  EXPECT_EQ(hex_digit_value('0'), 0);
  EXPECT_EQ(hex_digit_value('f'), 15);
  EXPECT_EQ(hex_digit_value('F'), 15);
  EXPECT_EQ(hex_digit_value('g'), -1);
  EXPECT_EQ(hex_digit_value(0xC3), -1);
  // '/' is the character just before '0', the lower edge of the digit range.
  EXPECT_FALSE(is_hex_digit('/'));
}

TEST(WhiteSpace, TrimAndBlankFollowTheWhiteSpaceProperty) {
  struct Case {
    std::string in;
    std::string trimmed;
  } cases[] = {
      {"", ""},
      {"  a b  ", "a b"},
      {"\t\n\v\f\r a \r\n", "a"},
      {"\xC2\xA0/bin/bash", "/bin/bash"},              // U+00A0
      {"\xE3\x80\x80tab\xE3\x80\x80", "tab"},          // U+3000
      {"\xC2\x85x\xC2\x85", "x"},                      // U+0085
      {"\xE1\x9A\x80x\xE2\x80\x8A", "x"},              // U+1680, U+200A
      {"\xE2\x80\xA8\xE2\x80\xA9\xE2\x80\xAFx\xE2\x81\x9F", "x"},
      {"\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},  // U+200B is not white space
      {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},              // nor is U+FEFF
      {" \xA0x\xA0 ", "\xA0x\xA0"},                    // a lone 0xA0 byte is not U+00A0
      {" \xC2", "\xC2"},
      {"\x1C x", "\x1C x"},                            // U+001C is not White_Space
      {"x \xE3\x80", "x \xE3\x80"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.in), c.trimmed) << testing::PrintToString(c.in);
    // Blank means that nothing is left after trimming, so the empty string counts as blank.
    EXPECT_EQ(is_blank(c.in), c.trimmed.empty()) << testing::PrintToString(c.in);
  }
  EXPECT_TRUE(is_blank("\xC2\xA0\xE3\x80\x80\xC2\x85"));
  int spaces = 0;
  for (char32_t cp = 0; cp < 0x110000; ++cp) spaces += is_white_space(cp);
  // Unicode gives White_Space to 25 code points; counting over the whole range catches a wrongly
  // added or dropped one that the table above does not hold.
  EXPECT_EQ(spaces, 25);
}

}  // namespace
