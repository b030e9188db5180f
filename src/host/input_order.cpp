/*
 * Decides which input event may reach the page next, from one busy flag and one queue in arrival
 * order; reset clears both. The caller follows each settled that answers an event with a
 * handed_on.
 */
#include "host/input_order.h"

namespace hm::host {

bool InputOrder::must_wait() const {
  return (page_busy_ || !waiting_.empty()) && waiting_.size() < kMaxWaiting;
}

void* InputOrder::wait(InputKind kind, void* event) {
  // Only the last entry is looked at: motion, key, motion stays three entries, so no motion
  // crosses a key.
  if (kind == InputKind::Motion && !waiting_.empty() && waiting_.back().kind == InputKind::Motion) {
    void* older = waiting_.back().event;
    waiting_.back().event = event;
    return older;
  }
  waiting_.push_back({kind, event});
  return nullptr;
}

void InputOrder::handed_on() { page_busy_ = true; }

void* InputOrder::settled() {
  page_busy_ = false;
  if (waiting_.empty()) return nullptr;
  void* next = waiting_.front().event;
  waiting_.pop_front();
  return next;
}

void InputOrder::remember(const KeyStamp& key) {
  if (handed_keys_.size() == kRememberedKeys) handed_keys_.pop_front();
  handed_keys_.push_back(key);
}

bool InputOrder::coming_back(const KeyStamp& key) {
  for (auto it = handed_keys_.begin(); it != handed_keys_.end(); ++it) {
    // Forgetting the match makes a second identical event count as new input.
    if (*it == key) {
      handed_keys_.erase(it);
      return true;
    }
  }
  return false;
}

std::vector<void*> InputOrder::reset() {
  std::vector<void*> events;
  events.reserve(waiting_.size());
  for (const auto& w : waiting_) events.push_back(w.event);
  waiting_.clear();
  page_busy_ = false;
  return events;
}

}  // namespace hm::host
