#pragma once
// The main-window bridge: requests that the main window does work in its workspace
// (create, rename, arrange tabs) and answers through resolve_control_window_request; and
// the main window's tab sync into the control records.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "control_api/cancellation.h"
#include "control_state/control_state.h"
#include "host/command.h"
#include "host/event_sink.h"
#include "strict_json/strict_json.h"

namespace hm::control_api {

inline constexpr const char* kBridgeEvent = "harrowmint:control-bridge-request";
inline constexpr std::chrono::milliseconds kBridgeTimeout{15'000};
inline constexpr const char* kBridgeTimedOut = "Timed out waiting for the main window to handle the control request.";
inline constexpr const char* kBridgeNoAnswer = "Main window did not respond to the control request.";

// The monotonic clock the bridge's deadline runs on. Tests hand in a ManualClock.
class BridgeClock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  virtual ~BridgeClock() = default;
  virtual time_point now() const = 0;
  // When a waiter whose deadline is `deadline` looks at the clock again at the latest.
  virtual time_point next_look(time_point deadline) const = 0;
  // Calls `wake` whenever time moves on by other means than passing (manual clocks).
  // Returns a ticket for unsubscribe.
  virtual uint64_t subscribe(std::function<void()> wake) { return 0; }
  virtual void unsubscribe(uint64_t ticket) {}
};

// std::chrono::steady_clock.
BridgeClock& steady_bridge_clock();

// A clock that moves only when told to.
class ManualClock : public BridgeClock {
 public:
  time_point now() const override;
  time_point next_look(time_point deadline) const override;
  uint64_t subscribe(std::function<void()> wake) override;
  void unsubscribe(uint64_t ticket) override;
  void advance(std::chrono::milliseconds by);
  size_t waiters() const;

 private:
  mutable std::mutex mutex_;
  time_point now_{};
  uint64_t next_ticket_ = 1;
  std::unordered_map<uint64_t, std::function<void()>> wakers_;
};

// A JSON value from the main window, or the message the route answers with 400.
using BridgeResult = std::variant<nlohmann::json, std::string>;

// Sends {requestId, kind, payload} as "harrowmint:control-bridge-request" to "main" and
// waits at most `timeout` (on `clock`) for the answer. No lock is held while waiting.
// Must run on a strand (a control route's connection) or a one-thread executor. A
// cancelled request stops waiting at once (kClientGone) and leaves its entry: the main
// window's later answer then fails with "Main window response channel closed.".
boost::asio::awaitable<BridgeResult> request_main_window(hm::control::ControlState& state, hm::host::EventSink& events,
                                                         std::string kind, nlohmann::json payload,
                                                         BridgeClock& clock = steady_bridge_clock(),
                                                         std::chrono::milliseconds timeout = kBridgeTimeout,
                                                         Cancellation* cancel = nullptr);

// One tab as the main window reports it.
struct ControlTabSyncItem {
  std::string tab_id;
  uint32_t pty_id = 0;
  std::string title;
  std::string shell;
};

struct ControlSyncPayload {
  std::vector<ControlTabSyncItem> tabs;
  std::optional<std::string> active_tab_id;
};

const hm::strict_json::Type<ControlTabSyncItem>& tab_sync_item_type();
const hm::strict_json::Type<ControlSyncPayload>& sync_payload_type();

// Readers of bridge answers and of a sync's tabs; on failure the reader's message.
std::variant<ControlTabSyncItem, std::string> read_tab_sync_item(const nlohmann::json& value);
std::variant<std::vector<ControlTabSyncItem>, std::string> read_tab_sync_item_list(const nlohmann::json& value);

// Copies tab ids, titles, shells and the active flag into the records (never removes one).
void sync_control_state(hm::control::ControlSession& session, const ControlSyncPayload& payload);

// Hands the main window's answer to the waiting request; the command's error text otherwise.
std::optional<std::string> resolve_control_window_request(hm::control::ControlState& state,
                                                          const std::string& request_id, bool ok,
                                                          std::optional<nlohmann::json> payload,
                                                          std::optional<std::string> error);

// sync_control_state and resolve_control_window_request (window "main" only).
void register_bridge_commands(hm::host::CommandTable& table);

}  // namespace hm::control_api
