#pragma once
// Requests sent to the main window that wait for its answer, keyed by request id, under
// their own mutex (never held together with the session lock, never across a wait).

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>

namespace hm::control {

// What the main window answered: a value (null when it sent none) or a failure message.
struct ControlWindowAnswer {
  bool ok = false;
  nlohmann::json payload;  // when ok
  std::string error;       // when not ok
};

class PendingWindowRequests {
 public:
  // The sending end of a one-shot channel to the waiting request. Returns false when the
  // waiting side no longer exists.
  using Sender = std::function<bool(ControlWindowAnswer)>;

  // Adds the entry; a sender already stored under the id is replaced.
  void insert(std::string request_id, Sender sender);
  // Removes and returns the entry (the lock is released before the caller sends).
  std::optional<Sender> take(const std::string& request_id);
  // Removes the entry if there is one (emit failure, deadline).
  void remove(const std::string& request_id);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Sender> pending_;
};

}  // namespace hm::control
