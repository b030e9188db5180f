#pragma once
// The tail of a growing text: keeps exactly the last `limit` characters (Unicode code
// points) of everything appended, at a cost proportional to each appended piece.

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hm::control {

// Number of code points in valid UTF-8 text (bytes that do not continue a sequence).
std::size_t count_chars(std::string_view text);

// The last `limit` code points of `text` and whether anything was cut off before them.
struct KeptText {
  std::string text;
  bool cut = false;
};
KeptText keep_last_chars(std::string_view text, std::size_t limit);

class TailText {
 public:
  explicit TailText(std::size_t limit);

  // Appends valid UTF-8 text; drops the oldest characters beyond the limit.
  // Returns true when something was dropped by this call.
  bool append(std::string_view text);

  std::size_t limit() const { return limit_; }
  std::size_t chars() const { return chars_; }
  std::size_t bytes() const { return bytes_; }
  bool empty() const { return chars_ == 0; }

  // The whole kept text.
  std::string text() const;
  // The last `n` characters of the kept text (all of it when it holds fewer).
  std::string last_chars(std::size_t n) const;

 private:
  // Text is stored in blocks of a few KiB; the front block may start part-way in.
  struct Block {
    std::string data;
    std::size_t begin = 0;  // first kept byte of `data`
    std::size_t chars = 0;  // code points in data[begin..]
  };
  static constexpr std::size_t kBlockBytes = 8192;

  std::deque<Block> blocks_;
  std::size_t limit_;
  std::size_t chars_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace hm::control
