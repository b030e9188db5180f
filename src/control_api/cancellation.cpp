/*
 * Keeps a cancelled flag and a table of hooks under one mutex, so a hook is run either by the
 * cancel that finds it or at once by its own late registration. Hooks run with the mutex released,
 * so one may call back into the same object without deadlock.
 */
#include "control_api/cancellation.h"

#include <vector>

namespace hm::control_api {

bool Cancellation::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

void Cancellation::cancel() {
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
    cancelled_ = true;
    for (auto& [ticket, hook] : hooks_) hooks.push_back(std::move(hook));
    hooks_.clear();
  }
  for (auto& hook : hooks) hook();
}

uint64_t Cancellation::on_cancel(std::function<void()> hook) {
  {
    std::lock_guard lock(mutex_);
    if (!cancelled_) {
      uint64_t ticket = next_ticket_++;
      hooks_.emplace(ticket, std::move(hook));
      return ticket;
    }
  }
  hook();
  // Real tickets start at 1, so 0 tells CancelHook that nothing is left to forget.
  return 0;
}

void Cancellation::forget(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  hooks_.erase(ticket);
}

CancelHook::CancelHook(Cancellation* cancel, std::function<void()> hook) : cancel_(cancel) {
  if (cancel_) ticket_ = cancel_->on_cancel(std::move(hook));
}

CancelHook::~CancelHook() {
  if (cancel_ && ticket_) cancel_->forget(ticket_);
}

}  // namespace hm::control_api
