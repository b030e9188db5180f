/*
 * Lets a route wait and type without blocking a thread. type_slowly alternates between a
 * RouteClock and a TerminalWriter, and looks at the cancellation before the first write and after
 * each sleep. PtyTerminalWriter turns the PTY manager's completion callback into an awaitable and
 * posts the result back to the route's executor. The steady clock waits on a timer, while the
 * manual one just adds the duration to its own time.
 */
#include "control_api/terminal_io.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>

#include "pty/pty_manager.h"

namespace hm::control_api {

namespace asio = boost::asio;

namespace {

class SteadyRouteClock final : public RouteClock {
 public:
  uint64_t now_ms() const override {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
  }

  // Expiry and cancellation both end the wait normally, so a caller that must tell them apart
  // checks its cancellation afterwards, as type_slowly does.
  asio::awaitable<void> sleep_ms(uint64_t ms, Cancellation* cancel) override {
    if (is_cancelled(cancel)) co_return;
    using clock = std::chrono::steady_clock;
    const auto now = clock::now();
    // The furthest the timer can be set from now; longer sleeps end there.
    const auto reach = std::chrono::duration_cast<std::chrono::milliseconds>(clock::time_point::max() - now);
    // Comparing before the cast keeps the value within int64_t: with ms = UINT64_MAX the deadline
    // ends at most at time_point::max() instead of wrapping into the past.
    const uint64_t capped = ms < static_cast<uint64_t>(reach.count()) ? ms : static_cast<uint64_t>(reach.count());
    // Shared because a posted cancel can still run after this coroutine has finished.
    auto timer = std::make_shared<asio::steady_timer>(co_await asio::this_coro::executor);
    timer->expires_at(now + std::chrono::milliseconds(static_cast<int64_t>(capped)));
    // The cancel comes from another handler: the timer is touched only on its executor.
    CancelHook hook(cancel, [timer] { asio::post(timer->get_executor(), [timer] { timer->cancel(); }); });
    boost::system::error_code ignored;
    // The error goes to a variable, since a cancelled wait would otherwise throw out of the
    // coroutine.
    co_await timer->async_wait(asio::redirect_error(asio::use_awaitable, ignored));
  }
};

}  // namespace

RouteClock& steady_route_clock() {
  static SteadyRouteClock clock;
  return clock;
}

uint64_t ManualRouteClock::now_ms() const {
  std::lock_guard lock(mutex_);
  return now_;
}

asio::awaitable<void> ManualRouteClock::sleep_ms(uint64_t ms, Cancellation*) {
  SleepHook hook;
  uint64_t now;
  {
    std::lock_guard lock(mutex_);
    sleeps_.push_back(ms);
    hook = hook_;
    now = now_;
  }
  // Called outside the lock, because the hook may use now_ms() or set_hook(), which take the same
  // mutex. It sees the time before the sleep.
  if (hook) hook(now, ms);
  {
    std::lock_guard lock(mutex_);
    // Stops at the top of the range: at UINT64_MAX - 5, a sleep of 10 gives UINT64_MAX.
    now_ = ms > UINT64_MAX - now_ ? UINT64_MAX : now_ + ms;
  }
  co_return;
}

void ManualRouteClock::set_hook(SleepHook hook) {
  std::lock_guard lock(mutex_);
  hook_ = std::move(hook);
}

std::vector<uint64_t> ManualRouteClock::sleeps() const {
  std::lock_guard lock(mutex_);
  return sleeps_;
}

asio::awaitable<std::optional<std::string>> PtyTerminalWriter::write(uint32_t pty_id, std::string bytes) {
  if (!manager_) co_return std::string(hm::pty::kPtyNotFound);
  if (is_cancelled(cancel_.get())) co_return std::string(kClientGone);
  auto manager = manager_;
  auto cancel = cancel_;
  auto initiate = [manager, cancel, pty_id](auto handler, std::string data) {
    // The terminal's thread answers; the route goes on on its own executor.
    auto shared = std::make_shared<decltype(handler)>(std::move(handler));
    // The ticket arrives after the hook may already have run: both sides look at it.
    struct Withdrawal {
      std::mutex mutex;
      hm::pty::WriteTicket ticket;
      bool asked = false;
    };
    auto withdrawal = std::make_shared<Withdrawal>();
    // Registered before queueing, so that the completion callback can capture the id and forget
    // the hook; 0 stands for no hook.
    const uint64_t hook = cancel ? cancel->on_cancel([withdrawal] {
      std::lock_guard lock(withdrawal->mutex);
      withdrawal->asked = true;
      withdrawal->ticket.withdraw();
    })
                                 : 0;
    auto ticket = manager->queue_write(pty_id, std::move(data), [shared, cancel, hook](std::optional<std::string> error) {
      if (cancel && hook) cancel->forget(hook);
      auto executor = asio::get_associated_executor(*shared);
      asio::post(executor, [shared, error = std::move(error)]() mutable { (*shared)(std::move(error)); });
    });
    std::lock_guard lock(withdrawal->mutex);
    withdrawal->ticket = std::move(ticket);
    // A cancel that came before the ticket was stored reached only the empty one, so the real
    // ticket is withdrawn here.
    if (withdrawal->asked) withdrawal->ticket.withdraw();
  };
  co_return co_await asio::async_initiate<const asio::use_awaitable_t<>, void(std::optional<std::string>)>(
      initiate, asio::use_awaitable, std::move(bytes));
}

const char* delivery_mode_name(DeliveryMode mode) { return mode == DeliveryMode::raw ? "raw" : "slow-typed"; }

asio::awaitable<std::optional<std::string>> type_slowly(TerminalWriter& writer, uint32_t pty_id, std::string bytes,
                                                       uint64_t delay_ms, DeliveryMode mode, RouteClock& clock,
                                                       Cancellation* cancel) {
  if (is_cancelled(cancel)) co_return std::string(kClientGone);
  if (mode == DeliveryMode::raw) co_return co_await writer.write(pty_id, std::move(bytes));
  // Three bytes with a delay of 50 make three writes and two sleeps, 100 ms of waiting. Empty
  // input writes nothing here, while raw mode still makes one empty write.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) {
      co_await clock.sleep_ms(delay_ms, cancel);
      if (is_cancelled(cancel)) co_return std::string(kClientGone);
    }
    if (auto error = co_await writer.write(pty_id, std::string(1, bytes[i]))) co_return error;
  }
  co_return std::nullopt;
}

}  // namespace hm::control_api
