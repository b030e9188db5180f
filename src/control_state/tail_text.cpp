/*
 * Counts and cuts UTF-8 text by code points, and keeps the tail of appended text in a deque of
 * blocks. append adds at the back and trims at the front, while chars_ and bytes_ hold the totals
 * over the kept parts of the blocks, so text can reserve its size and last_chars can walk from the
 * back. The scans find a code point by its first byte, so each piece must be valid UTF-8 that does
 * not end inside a sequence.
 */
#include "control_state/tail_text.h"

#include <cstdint>
#include <cstring>

namespace hm::control {

namespace {

inline bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset in `text` after skipping `n` code points from `from`.
std::size_t skip_chars(std::string_view text, std::size_t from, std::size_t n) {
  std::size_t i = from;
  while (n > 0 && i < text.size()) {
    ++i;
    while (i < text.size() && is_continuation(static_cast<unsigned char>(text[i]))) ++i;
    --n;
  }
  return i;
}

// Byte offset where the last `n` code points of `text` begin.
std::size_t start_of_last_chars(std::string_view text, std::size_t n) {
  std::size_t i = text.size();
  while (n > 0 && i > 0) {
    --i;
    while (i > 0 && is_continuation(static_cast<unsigned char>(text[i]))) --i;
    --n;
  }
  return i;
}

}  // namespace

std::size_t count_chars(std::string_view text) {
  std::size_t n = 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  // Eight bytes at a time: count the bytes that are not continuation bytes.
  while (end - p >= 8) {
    uint64_t w;
    std::memcpy(&w, p, 8);
    // A continuation byte has bit 7 set and bit 6 clear.
    uint64_t cont = (w & ~(w << 1)) & 0x8080808080808080ULL;
    // The left shift puts each byte's bit 6 under the mask's bit 7. For "é" (C3 A9) and six ASCII
    // letters only A9 is marked, so n grows by 7.
    n += 8 - static_cast<std::size_t>(__builtin_popcountll(cont));
    p += 8;
  }
  for (; p < end; ++p)
    if (!is_continuation(*p)) ++n;
  return n;
}

KeptText keep_last_chars(std::string_view text, std::size_t limit) {
  std::size_t count = count_chars(text);
  if (count <= limit) return {std::string(text), false};
  std::size_t from = skip_chars(text, 0, count - limit);
  return {std::string(text.substr(from)), true};
}

TailText::TailText(std::size_t limit) : limit_(limit) {}

bool TailText::append(std::string_view text) {
  if (text.empty()) return false;
  std::size_t n = count_chars(text);
  // A limit of 0 always ends here, with no block stored and chars_ left at 0.
  if (n >= limit_) {
    // The piece alone fills the limit: it replaces everything.
    bool cut = chars_ > 0 || n > limit_;
    blocks_.clear();
    Block b;
    b.data.assign(text.substr(start_of_last_chars(text, limit_)));
    b.chars = limit_;
    bytes_ = b.data.size();
    chars_ = limit_;
    if (limit_ > 0) blocks_.push_back(std::move(b));
    return cut;
  }

  // A piece is never split over blocks, so a block may outgrow kBlockBytes and starts on a code
  // point.
  if (blocks_.empty() || blocks_.back().data.size() >= kBlockBytes) {
    blocks_.emplace_back();
    blocks_.back().data.reserve(kBlockBytes);
  }
  Block& last = blocks_.back();
  last.data.append(text);
  last.chars += n;
  chars_ += n;
  bytes_ += text.size();

  bool cut = false;
  // Since n is below limit_ here, the newest block survives. With limit 10 and blocks of 4 and 9
  // characters, the excess of 3 leaves 1 in the front block.
  while (chars_ > limit_) {
    cut = true;
    std::size_t excess = chars_ - limit_;
    Block& front = blocks_.front();
    if (front.chars <= excess) {
      chars_ -= front.chars;
      bytes_ -= front.data.size() - front.begin;
      blocks_.pop_front();
      continue;
    }
    std::size_t to = skip_chars(front.data, front.begin, excess);
    bytes_ -= to - front.begin;
    front.begin = to;
    front.chars -= excess;
    chars_ -= excess;
  }
  return cut;
}

std::string TailText::text() const {
  std::string out;
  out.reserve(bytes_);
  for (const auto& b : blocks_) out.append(b.data, b.begin, std::string::npos);
  return out;
}

std::string TailText::last_chars(std::size_t n) const {
  // Below this line n is less than chars_, so the walk always stops at a block; n of 0 stops at
  // the last one, with nothing kept.
  if (n >= chars_) return text();
  // Find the block where the last n characters begin, walking from the back.
  std::size_t remaining = n;
  std::size_t index = blocks_.size();
  std::size_t offset = 0;
  while (index > 0) {
    const Block& b = blocks_[index - 1];
    if (b.chars >= remaining) {
      std::string_view kept = std::string_view(b.data).substr(b.begin);
      offset = b.begin + start_of_last_chars(kept, remaining);
      --index;
      break;
    }
    remaining -= b.chars;
    --index;
  }
  std::string out;
  out.append(blocks_[index].data, offset, std::string::npos);
  for (std::size_t i = index + 1; i < blocks_.size(); ++i) out.append(blocks_[i].data, blocks_[i].begin, std::string::npos);
  return out;
}

}  // namespace hm::control
