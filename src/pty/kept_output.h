#pragma once
// What a terminal keeps of its output while no shown screen takes it in (its tab is hidden,
// its window minimised, or its page gone): the output goes on being read at full speed, and
// only bounded parts of it are kept, so a busy hidden tab costs the page nothing until it is
// shown again.
//  - KeptScreen: for the screen, the newest output from a line start; what gives way is
//    scanned for the modes it set (alternate screen, cursor keys, keypad, mouse, bracketed
//    paste, scroll region...), so the screen that catches up is told the modes it missed.
//  - KeptTail: for the page's text tail of the tab (its session record), the newest units
//    and how many were left out.
// ScreenModes follows those modes through a stream of output.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hm::pty {

class ScreenModes {
 public:
  // Follows `text` (UTF-8; escape sequences may be split between calls).
  void feed(std::string_view text);
  // The sequences that take a screen from the modes of `from` to those of `to`: empty when
  // they agree. A full reset in between (ESC c) comes first.
  static std::string change(const ScreenModes& from, const ScreenModes& to);
  // Forgets whether a full reset was seen (the start of a comparison).
  void clear_reset_seen() { reset_seen_ = false; }

 private:
  enum class State { ground, escape, csi };
  void finish_csi(char final);
  void full_reset();

  State state_ = State::ground;
  std::string params_;  // of the control sequence being read
  bool private_ = false;       // CSI ? ...
  bool other_ = false;         // CSI < / = / > ...: nothing followed here
  bool intermediate_ = false;

  std::map<int, bool> dec_;   // DEC private modes (CSI ? n h / l) set or reset explicitly
  std::map<int, bool> ansi_;  // ANSI modes (CSI n h / l)
  std::optional<bool> keypad_;           // ESC = (application) / ESC > (numeric)
  std::optional<std::string> margins_;   // the parameters of the last DECSTBM (CSI t ; b r)
  bool reset_seen_ = false;
};

class KeptScreen {
 public:
  explicit KeptScreen(std::size_t limit) : limit_(limit) {}
  // Keeping starts; `shown` are the modes of what the screen was given so far.
  void start(const ScreenModes& shown);
  void add(std::string_view text);
  bool empty() const { return text_.empty() && !dropped_any_; }
  // What the screen needs to catch up: the modes the output that gave way changed, then the
  // output kept. Empties it.
  std::string take();
  // Bytes that gave way, in all.
  uint64_t dropped() const { return dropped_; }

 private:
  void trim(std::size_t keep);

  const std::size_t limit_;
  std::string text_;
  ScreenModes shown_;
  ScreenModes cut_;  // the modes at the start of what is kept
  bool dropped_any_ = false;
  uint64_t dropped_ = 0;
};

class KeptTail {
 public:
  explicit KeptTail(uint64_t limit_units) : limit_(limit_units) {}
  void add(std::string_view text);
  bool empty() const { return text_.empty() && skipped_ == 0; }
  struct Taken {
    std::string text;
    uint64_t skipped = 0;  // units left out before it
  };
  Taken take();

 private:
  void trim(uint64_t keep);

  const uint64_t limit_;
  std::string text_;
  uint64_t units_ = 0;
  uint64_t skipped_ = 0;
};

}  // namespace hm::pty
