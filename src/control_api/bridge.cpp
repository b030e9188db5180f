/*
 * Carries a question from a control route to the main window and the answer back to the waiting
 * coroutine. request_main_window stores a sending end under a random id, emits the event and
 * sleeps on a timer; resolve_control_window_request takes that entry out by id and answers through
 * it. The two sides meet in a Waiter, whose mutex guards the answer and the flags. Apart from that
 * exchange, sync_control_state merges the window's tab list into the session. Both entry points
 * are registered as commands that refuse calls from other windows.
 */
#include "control_api/bridge.h"

#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "control_api/control_api.h"
#include "text/white_space.h"

namespace hm::control_api {

namespace sj = hm::strict_json;
namespace asio = boost::asio;

namespace {

class SteadyClock final : public BridgeClock {
 public:
  time_point now() const override { return std::chrono::steady_clock::now(); }
  // Real time passes by itself, so one sleep can run right up to the deadline.
  time_point next_look(time_point deadline) const override { return deadline; }
};

// What the waiting request and the sending end share.
struct Waiter {
  explicit Waiter(asio::any_io_executor executor) : timer(executor) {}
  std::mutex mutex;
  std::optional<hm::control::ControlWindowAnswer> answer;
  bool dropped = false;   // the sending end went away without an answer
  bool finished = false;  // the request returned; later answers find nobody
  asio::steady_timer timer;

  // Wakes the waiting coroutine on its own executor (the timer is used only there).
  void wake(const std::shared_ptr<Waiter>& self) {
    // Cancelling directly could race with the coroutine's own use of the timer. The captured
    // pointer keeps the Waiter alive until the posted handler has run.
    asio::post(timer.get_executor(), [self] { self->timer.cancel(); });
  }
};

// The sending end: answers once; dropping it unanswered wakes the waiter too.
struct SendingEnd {
  // Weak, so an entry left in the map does not keep a finished request's Waiter alive.
  std::weak_ptr<Waiter> waiter;
  bool used = false;
  ~SendingEnd() {
    if (used) return;
    if (auto w = waiter.lock()) {
      {
        std::lock_guard lock(w->mutex);
        // Nobody needs waking once the request has returned or has its answer.
        if (w->finished || w->answer) return;
        w->dropped = true;
      }
      w->wake(w);
    }
  }
  bool send(hm::control::ControlWindowAnswer answer) {
    // Set even when nobody is waiting any more, so the destructor does not report a drop after an
    // attempt to answer.
    used = true;
    auto w = waiter.lock();
    if (!w) return false;
    {
      std::lock_guard lock(w->mutex);
      if (w->finished) return false;
      w->answer = std::move(answer);
    }
    w->wake(w);
    return true;
  }
};

}  // namespace

BridgeClock& steady_bridge_clock() {
  static SteadyClock clock;
  return clock;
}

ManualClock::time_point ManualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

ManualClock::time_point ManualClock::next_look(time_point) const {
  // Woken by advance(); the real timer only guards against a lost wake-up.
  return std::chrono::steady_clock::now() + std::chrono::hours(1);
}

uint64_t ManualClock::subscribe(std::function<void()> wake) {
  std::lock_guard lock(mutex_);
  uint64_t ticket = next_ticket_++;
  wakers_.emplace(ticket, std::move(wake));
  return ticket;
}

void ManualClock::unsubscribe(uint64_t ticket) {
  std::lock_guard lock(mutex_);
  wakers_.erase(ticket);
}

// The time moves before anyone is woken, so a woken request reads the new value. The callbacks are
// copied and run after the lock is released, because one that called back into this clock would
// deadlock on mutex_. A copied callback may therefore still run after its unsubscribe.
void ManualClock::advance(std::chrono::milliseconds by) {
  std::vector<std::function<void()>> wake;
  {
    std::lock_guard lock(mutex_);
    now_ += by;
    for (auto& [ticket, fn] : wakers_) wake.push_back(fn);
  }
  for (auto& fn : wake) fn();
}

size_t ManualClock::waiters() const {
  std::lock_guard lock(mutex_);
  return wakers_.size();
}

// The coroutine holds `state`, `events`, `clock` and `cancel` by reference or pointer, so they
// must outlive it; `kind` and `payload` are its own. Success yields the window's JSON payload, and
// each failure yields a text.
asio::awaitable<BridgeResult> request_main_window(hm::control::ControlState& state, hm::host::EventSink& events,
                                                  std::string kind, nlohmann::json payload, BridgeClock& clock,
                                                  std::chrono::milliseconds timeout, Cancellation* cancel) {
  const std::string request_id = hm::control::generate_random_token(hm::control::kTokenLength);
  auto waiter = std::make_shared<Waiter>(co_await asio::this_coro::executor);
  auto end = std::make_shared<SendingEnd>();
  end->waiter = waiter;
  // Stored before the event goes out, since an answer could arrive at once and would otherwise
  // find an unknown id.
  state.pending_window_requests.insert(request_id,
                                       [end](hm::control::ControlWindowAnswer answer) { return end->send(std::move(answer)); });
  // A copy kept here would stop the destructor from running when the entry is dropped, and the
  // request would sleep on until its deadline.
  end.reset();  // the map's entry now holds the only sending end

  nlohmann::json request = {{"requestId", request_id}, {"kind", kind}, {"payload", std::move(payload)}};
  if (auto error = events.emit_to("main", kBridgeEvent, std::move(request))) {
    // The entry goes before the lock is taken: destroying the sending end locks the same mutex, so
    // the reverse order could deadlock.
    state.pending_window_requests.remove(request_id);
    std::lock_guard lock(waiter->mutex);
    waiter->finished = true;
    co_return *error;
  }

  const auto deadline = clock.now() + timeout;
  std::weak_ptr<Waiter> weak = waiter;
  // The callbacks hold weak pointers, so one that fires late does nothing once the Waiter is gone.
  const uint64_t ticket = clock.subscribe([weak] {
    if (auto w = weak.lock()) w->wake(w);
  });
  CancelHook hook(cancel, [weak] {
    if (auto w = weak.lock()) w->wake(w);
  });
  BridgeResult result;
  // Any wake-up only leads to another look at the shared state. The answer is checked first, so it
  // wins over a drop, a cancel or a deadline that came at the same time.
  for (;;) {
    {
      std::lock_guard lock(waiter->mutex);
      if (waiter->answer) {
        waiter->finished = true;
        if (waiter->answer->ok) result = std::move(waiter->answer->payload);
        else result = std::move(waiter->answer->error);
        break;
      }
      if (waiter->dropped) {
        waiter->finished = true;
        result = std::string(kBridgeNoAnswer);
        break;
      }
      if (is_cancelled(cancel)) {
        // The entry stays for the main window's answer, which finds nobody waiting.
        waiter->finished = true;
        result = std::string(kClientGone);
        break;
      }
    }
    // With a timeout of 5000 ms on a ManualClock, advance(3000) wakes the loop, which finds time
    // left and sleeps again; a further advance(2000) reaches the deadline exactly and ends the
    // wait.
    if (clock.now() >= deadline) {
      // Done outside the lock, as after a failed emit. Dropping the sending end may set `dropped`,
      // but only `answer` is checked below, so the result is still the timeout text.
      state.pending_window_requests.remove(request_id);
      std::lock_guard lock(waiter->mutex);
      if (waiter->answer) continue;  // arrived just now: take it
      waiter->finished = true;
      result = std::string(kBridgeTimedOut);
      break;
    }
    waiter->timer.expires_at(clock.next_look(deadline));
    boost::system::error_code ec;
    // A wake-up cancels the timer and ends the wait with an error; `ec` absorbs it so that the
    // loop goes on instead of throwing.
    co_await waiter->timer.async_wait(asio::redirect_error(asio::use_awaitable, ec));
  }
  clock.unsubscribe(ticket);
  co_return result;
}

const sj::Type<ControlTabSyncItem>& tab_sync_item_type() {
  using R = ControlTabSyncItem;
  static const sj::Type<R> t = sj::record<R>("ControlTabSyncItem")
                                   .field("tabId", &R::tab_id)
                                   .field("ptyId", &R::pty_id)
                                   .field("title", &R::title)
                                   .field("shell", &R::shell);
  return t;
}

const sj::Type<ControlSyncPayload>& sync_payload_type() {
  using R = ControlSyncPayload;
  // The item type is built first, through its own accessor, so the order of static initialization
  // does not matter.
  static const sj::Type<R> t = sj::record<R>("ControlSyncPayload")
                                   .field("tabs", &R::tabs, sj::array(tab_sync_item_type()))
                                   .field("activeTabId", &R::active_tab_id);
  return t;
}

// The string alternative carries the reader's error text.
std::variant<ControlTabSyncItem, std::string> read_tab_sync_item(const nlohmann::json& value) {
  auto read = sj::from_value(tab_sync_item_type(), value);
  if (!read) return read.error().text();
  return std::move(read).value();
}

std::variant<std::vector<ControlTabSyncItem>, std::string> read_tab_sync_item_list(const nlohmann::json& value) {
  static const auto list = sj::array(tab_sync_item_type());
  auto read = sj::from_value(list, value);
  if (!read) return read.error().text();
  return std::move(read).value();
}

// Tabs are matched by pty id, and those the payload leaves out stay in the map, inactive and with
// their old timestamp. With 1 and 2 known and a payload of 2 and 3 where 3 is active, 1 is kept, 2
// is updated and 3 is added as active. If a pty id is repeated, the later item overwrites the
// earlier one.
void sync_control_state(hm::control::ControlSession& session, const ControlSyncPayload& payload) {
  session.with_tabs([&](hm::control::ControlSession::TabMap& tabs) {
    for (auto& [id, tab] : tabs) tab.is_active = false;
    const uint64_t now = hm::control::now_epoch_millis();
    for (const auto& item : payload.tabs) {
      auto it = tabs.find(item.pty_id);
      if (it == tabs.end()) it = tabs.emplace(item.pty_id, hm::control::new_session_tab(item.pty_id, item.shell)).first;
      auto& tab = it->second;
      tab.tab_id = item.tab_id;
      // A blank title for pty 7 becomes "PTY 7".
      tab.title = hm::text::is_blank(item.title) ? "PTY " + std::to_string(item.pty_id) : item.title;
      tab.shell = item.shell;
      // Without an active tab id in the payload, no tab ends up active.
      tab.is_active = payload.active_tab_id && *payload.active_tab_id == item.tab_id;
      tab.last_updated_at_ms = now;
    }
  });
}

std::optional<std::string> resolve_control_window_request(hm::control::ControlState& state,
                                                          const std::string& request_id, bool ok,
                                                          std::optional<nlohmann::json> payload,
                                                          std::optional<std::string> error) {
  // Taking the entry removes it, so a second answer with the same id is reported as unknown, as is
  // one that comes after the timeout.
  auto sender = state.pending_window_requests.take(request_id);
  if (!sender) return "Unknown control bridge request '" + request_id + "'.";
  hm::control::ControlWindowAnswer answer;
  answer.ok = ok;
  // Success without a payload counts as an answer of JSON null.
  if (ok) answer.payload = payload ? std::move(*payload) : nlohmann::json(nullptr);
  else answer.error = error ? std::move(*error) : std::string("Main window request failed.");
  // Fails when the request ended but left its entry behind, as a cancelled one does.
  if (!(*sender)(std::move(answer))) return std::string("Main window response channel closed.");
  return std::nullopt;
}

void register_bridge_commands(hm::host::CommandTable& table) {
  table.add_sync("sync_control_state", [](const hm::host::Call& call) -> nlohmann::json {
    if (call.window_label != "main") throw hm::host::CommandError(kWindowRefusal);
    auto state = call.state<hm::control::ControlState>("controlState");
    auto read = sj::from_value(sync_payload_type(), call.member("payload"));
    if (!read) call.fail_arg("payload", read.error().text());
    sync_control_state(state->session, read.value());
    return nullptr;
  });
  table.add_sync("resolve_control_window_request", [](const hm::host::Call& call) -> nlohmann::json {
    if (call.window_label != "main") throw hm::host::CommandError(kWindowRefusal);
    auto state = call.state<hm::control::ControlState>("controlState");
    std::string request_id = call.text("requestId");
    bool ok = call.boolean("ok");
    auto payload = call.json_or_null("payload");
    auto error = call.text_or_null("error");
    // A returned text is a failure and reaches the calling window as a command error.
    if (auto failure = resolve_control_window_request(*state, request_id, ok, std::move(payload), std::move(error)))
      throw hm::host::CommandError(*failure);
    return nullptr;
  });
}

}  // namespace hm::control_api
