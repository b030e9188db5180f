#include "pty/output_window.h"

namespace hm::pty {

uint64_t utf16_length(std::string_view text) {
  uint64_t units = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++units;  // a character starts here
    if (c >= 0xF0) ++units;           // four bytes: a surrogate pair
  }
  return units;
}

bool OutputWindow::delivered(uint64_t units, FlowClock::time_point now) {
  std::lock_guard lock(mutex_);
  delivered_ += units;
  unacked_ += units;
  if (!consumer_ || held_ || !over_limit()) return held_;
  held_ = true;
  progress_ = now;
  ++holds_;
  return true;
}

bool OutputWindow::acknowledge(uint64_t units, FlowClock::time_point now) {
  std::lock_guard lock(mutex_);
  acknowledged_ += units;
  // Output written off with a lost lease may still be acknowledged late: never below 0.
  unacked_ = units >= unacked_ ? 0 : unacked_ - units;
  consumer_ = true;
  if (!held_) return false;
  progress_ = now;
  if (!below_resume()) return false;
  held_ = false;
  return true;
}

bool OutputWindow::still_held(FlowClock::time_point now) {
  std::lock_guard lock(mutex_);
  if (!held_) return false;
  if (!consumer_ || below_resume()) {
    held_ = false;
    return false;
  }
  if (now - progress_ >= settings_.lease) {
    // Nobody acknowledged anything for a whole lease: the consumer has gone.
    held_ = false;
    consumer_ = false;
    unacked_ = 0;
    ++leases_lost_;
    return false;
  }
  return true;
}

std::optional<FlowClock::time_point> OutputWindow::lease_end() const {
  std::lock_guard lock(mutex_);
  if (!held_) return std::nullopt;
  return progress_ + settings_.lease;
}

OutputFlowStats OutputWindow::stats() const {
  std::lock_guard lock(mutex_);
  return {delivered_, acknowledged_, unacked_, consumer_, held_, holds_, leases_lost_};
}

}  // namespace hm::pty
