#include "pty/utf8_stream.h"

namespace hm::pty {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Length of the sequence a lead byte starts (0 for a byte that cannot start one) and the
// range allowed for its second byte (which excludes overlongs, surrogates and values
// above U+10FFFF).
struct Lead {
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
};

inline Lead lead_of(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c >= 0xE1 && c <= 0xEC) return {3, 0x80, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xEE && c <= 0xEF) return {3, 0x80, 0xBF};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  return {};
}

inline bool fits(const Lead& lead, std::size_t position, unsigned char b) {
  if (position == 1) return b >= lead.lo && b <= lead.hi;
  return b >= 0x80 && b <= 0xBF;
}

// Decodes p[0..n) into out; returns the bytes consumed. With `final` false, a valid but
// incomplete sequence at the end is left unconsumed.
std::size_t decode_core(const unsigned char* p, std::size_t n, std::string& out, bool final) {
  std::size_t i = 0;
  while (i < n) {
    unsigned char c = p[i];
    if (c < 0x80) {
      std::size_t start = i;
      while (i < n && p[i] < 0x80) ++i;
      out.append(reinterpret_cast<const char*>(p + start), i - start);
      continue;
    }
    Lead lead = lead_of(c);
    if (lead.len == 0) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    std::size_t j = 1;
    while (j < lead.len) {
      if (i + j >= n) {
        if (!final) return i;
        out.append(kReplacement);
        return n;
      }
      if (!fits(lead, j, p[i + j])) break;
      ++j;
    }
    if (j == lead.len) {
      out.append(reinterpret_cast<const char*>(p + i), lead.len);
    } else {
      out.append(kReplacement);
    }
    i += j;
  }
  return n;
}

}  // namespace

void Utf8StreamDecoder::decode(std::string_view bytes, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size();
  std::size_t i = 0;
  if (carry_len_ > 0) {
    Lead lead = lead_of(carry_[0]);
    while (carry_len_ < lead.len && i < n) {
      if (!fits(lead, carry_len_, p[i])) {
        out.append(kReplacement);  // the kept prefix was a maximal invalid subpart
        carry_len_ = 0;
        break;
      }
      carry_[carry_len_++] = p[i++];
    }
    if (carry_len_ == lead.len) {
      out.append(reinterpret_cast<const char*>(carry_), carry_len_);
      carry_len_ = 0;
    } else if (carry_len_ > 0) {
      return;  // still incomplete: the piece was used up
    }
  }
  std::size_t used = decode_core(p + i, n - i, out, false);
  for (std::size_t k = i + used; k < n; ++k) carry_[carry_len_++] = p[k];
}

void Utf8StreamDecoder::finish(std::string& out) {
  if (carry_len_ > 0) out.append(kReplacement);
  carry_len_ = 0;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  decode_core(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), out, true);
  return out;
}

}  // namespace hm::pty
