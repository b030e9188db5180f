/*
 * Counts output delivered but not yet acknowledged and decides when reading pauses. The mutex
 * guards all counters, as the delivering and acknowledging sides may be different threads. Holding
 * starts at the limit and ends at half of it, so reading does not flip on each small
 * acknowledgement: with 1048576, it resumes at 524288.
 */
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

bool OutputWindow::delivered(uint64_t units, bool may_hold) {
  std::lock_guard lock(mutex_);
  delivered_ += units;
  unacked_ += units;
  // An existing hold is reported again without adding to holds_, even when may_hold is false.
  if (!may_hold || held_ || !over_limit()) return held_;
  held_ = true;
  ++holds_;
  return true;
}

bool OutputWindow::acknowledge(uint64_t units) {
  std::lock_guard lock(mutex_);
  acknowledged_ += units;
  // Output written off when its page went may still be acknowledged late: never below 0.
  unacked_ = units >= unacked_ ? 0 : unacked_ - units;
  if (held_ && below_resume()) {
    held_ = false;
    return true;
  }
  // True even without a hold, so a thread waiting for everything to be acknowledged is woken.
  return unacked_ == 0;
}

bool OutputWindow::still_held() {
  std::lock_guard lock(mutex_);
  if (held_ && below_resume()) held_ = false;
  return held_;
}

void OutputWindow::unhold() {
  std::lock_guard lock(mutex_);
  held_ = false;
}

void OutputWindow::write_off() {
  std::lock_guard lock(mutex_);
  if (unacked_ > 0) ++write_offs_;
  unacked_ = 0;
  held_ = false;
}

uint64_t OutputWindow::unacknowledged() const {
  std::lock_guard lock(mutex_);
  return unacked_;
}

OutputFlowStats OutputWindow::stats() const {
  std::lock_guard lock(mutex_);
  return {delivered_, acknowledged_, unacked_, held_, holds_, write_offs_};
}

}  // namespace hm::pty
