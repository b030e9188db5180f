#pragma once
// Whether the client of a control request is still there. The server cancels a request
// whose connection closes while its route runs: the route's sleeps and waits end early,
// its queued terminal writes are withdrawn and nothing more is typed.

#include <cstdint>
#include <functional>
#include <mutex>
#include <unordered_map>

namespace hm::control_api {

// The text a cancelled step ends with; no client is left to read it.
inline constexpr const char* kClientGone = "The client closed the connection.";

class Cancellation {
 public:
  bool cancelled() const;
  // Cancels once; the hooks registered so far run now, on the calling thread.
  void cancel();
  // Runs `hook` when the request is cancelled (at once when it already is). The ticket
  // lets the caller forget the hook once it no longer matters.
  uint64_t on_cancel(std::function<void()> hook);
  void forget(uint64_t ticket);

 private:
  mutable std::mutex mutex_;
  bool cancelled_ = false;
  uint64_t next_ticket_ = 1;
  std::unordered_map<uint64_t, std::function<void()>> hooks_;
};

// A hook for the scope of a wait.
class CancelHook {
 public:
  CancelHook(Cancellation* cancel, std::function<void()> hook);
  ~CancelHook();
  CancelHook(const CancelHook&) = delete;
  CancelHook& operator=(const CancelHook&) = delete;

 private:
  Cancellation* cancel_;
  uint64_t ticket_ = 0;
};

inline bool is_cancelled(const Cancellation* cancel) { return cancel && cancel->cancelled(); }

}  // namespace hm::control_api
