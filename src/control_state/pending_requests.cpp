/*
 * Holds one callback per waiting request in a map, where whichever of take and remove comes first
 * under the mutex ends the entry.
 */
#include "control_state/pending_requests.h"

namespace hm::control {

void PendingWindowRequests::insert(std::string request_id, Sender sender) {
  std::lock_guard lock(mutex_);
  pending_[std::move(request_id)] = std::move(sender);
}

std::optional<PendingWindowRequests::Sender> PendingWindowRequests::take(const std::string& request_id) {
  std::lock_guard lock(mutex_);
  auto it = pending_.find(request_id);
  if (it == pending_.end()) return std::nullopt;
  // Moved out before the erase destroys the stored function; a second take of the same id gets
  // nullopt.
  Sender sender = std::move(it->second);
  pending_.erase(it);
  return sender;
}

void PendingWindowRequests::remove(const std::string& request_id) {
  std::lock_guard lock(mutex_);
  pending_.erase(request_id);
}

std::size_t PendingWindowRequests::size() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace hm::control
