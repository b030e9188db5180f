/*
 * Turns bytes into checked UTF-8 and code points into bytes. The rule for what is well formed sits
 * in `utf8_step`, which judges one sequence at a time; the validity check, the one-shot decoder
 * and the stream decoder walk their input with it and skip runs of ASCII in bulk. The stream
 * decoder shares `decode_into` with the one-shot decoder, but holds back an unfinished sequence at
 * the end of a piece and needs `finish` after the last piece.
 */
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hm::text {

Utf8Step utf8_step(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b0 = byte(i);
  Utf8Step step;
  if (b0 < 0x80) {
    step.valid = true;
    step.code_point = b0;
    return step;
  }
  std::size_t need;
  // The range allowed for the second byte only; later bytes use the plain 80..BF. Narrowing it for
  // E0, ED, F0 and F4 rejects bad values before any bits are assembled: E0 80 fails at 80, so the
  // step has length 1.
  unsigned char lo = 0x80, hi = 0xBF;
  char32_t cp;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;  // overlong
    if (b0 == 0xED) hi = 0x9F;  // surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;  // overlong
    if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
  } else {
    return step;  // a byte that starts nothing
  }
  std::size_t k = i + 1;
  for (std::size_t n = 0; n < need; ++n, ++k) {
    if (k >= s.size()) {
      step.length = k - i;
      step.truncated = true;
      return step;
    }
    const unsigned char b = byte(k);
    // The byte that does not fit is left out of the length, so the caller looks at it again as a
    // possible start. In E2 82 41 the step takes two bytes and "A" survives.
    if (b < (n == 0 ? lo : 0x80) || b > (n == 0 ? hi : 0xBF)) {
      step.length = k - i;
      return step;
    }
    // Six payload bits per continuation byte: E2 82 AC gives 2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  step.length = k - i;
  step.valid = true;
  step.code_point = cp;
  return step;
}

namespace {

// Bytes before the first one at or above 0x80, eight at a time.
std::size_t ascii_prefix(std::string_view s, std::size_t i) {
  while (i + 8 <= s.size()) {
    uint64_t w;
    std::memcpy(&w, s.data() + i, 8);
    // The mask tests the top bit of eight bytes at once, so byte order does not matter. The loop
    // below then finds the exact position.
    if (w & 0x8080808080808080ULL) break;
    i += 8;
  }
  while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
  return i;
}

// Decodes s into out; with `keep_truncated`, a valid but unfinished sequence at the end is not
// consumed. Returns the bytes consumed.
std::size_t decode_into(std::string_view s, std::string& out, bool keep_truncated) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t ascii_end = ascii_prefix(s, i);
    out.append(s.data() + i, ascii_end - i);
    i = ascii_end;
    if (i >= s.size()) break;
    Utf8Step step = utf8_step(s, i);
    if (step.valid) {
      out.append(s.substr(i, step.length));
    } else if (step.truncated && keep_truncated) {
      // The rest, at most three bytes, stays with the caller, which must keep it for the next
      // piece.
      return i;
    } else {
      out.append(kReplacement);
    }
    i += step.length;
  }
  return s.size();
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    i = ascii_prefix(bytes, i);
    if (i >= bytes.size()) break;
    Utf8Step step = utf8_step(bytes, i);
    if (!step.valid) return false;
    i += step.length;
  }
  return true;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  decode_into(bytes, out, false);
  return out;
}

// Writes the shortest form for the range `cp` falls in: U+20AC becomes E2 82 AC. The value is not
// checked, so the caller must pass a real code point.
void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
  std::size_t used = 0;
  if (carry_len_ > 0) {
    // Complete the held sequence with as many bytes as it can take, then decode it on its own.
    char joined[4];
    std::memcpy(joined, carry_, carry_len_);
    std::size_t add = std::min<std::size_t>(4 - carry_len_, bytes.size());
    std::memcpy(joined + carry_len_, bytes.data(), add);
    std::string_view window(joined, carry_len_ + add);
    Utf8Step step = utf8_step(window, 0);
    // Four bytes always settle a sequence, so a truncated result means the window is shorter than
    // that.
    if (step.truncated) {  // still unfinished: every byte of `bytes` fitted
      std::memcpy(carry_ + carry_len_, bytes.data(), add);
      carry_len_ += add;
      return;
    }
    if (step.valid) out.append(window.substr(0, step.length));
    else out.append(kReplacement);
    // The held bytes were a fitting start, so the step covers at least them. With E2 82 held and
    // AC 41 arriving, the length is 3 and one new byte is used; with only 41 arriving, none is.
    used = step.length - carry_len_;
    carry_len_ = 0;
  }
  std::string_view rest = bytes.substr(used);
  std::size_t consumed = decode_into(rest, out, true);
  // `carry_len_` is 0 here, so the leftover fits in `carry_`.
  for (std::size_t k = consumed; k < rest.size(); ++k) carry_[carry_len_++] = rest[k];
}

void Utf8StreamDecoder::finish(std::string& out) {
  // The held bytes form one maximal subpart, hence a single replacement.
  if (carry_len_ > 0) out.append(kReplacement);
  carry_len_ = 0;
}

}  // namespace hm::text
