#pragma once
// The headless test host: the real native core (PTYs with real shells, the per-user folder,
// the control API on 127.0.0.1) without a display, with a scripted stand-in for the main
// window that creates, renames and arranges tabs through the same native commands the page
// calls, syncs them into the control records, and answers the control bridge.
//
// A test tool, not a product feature.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "control_api/bridge.h"
#include "control_api/control_api.h"
#include "host/app_handle.h"
#include "host/command.h"
#include "host/event_sink.h"
#include "host/managed_state.h"
#include "runtime/runtime.h"

namespace hm::headless {

class HeadlessHost;

// One tab of the stand-in's workspace.
struct StandInTab {
  std::string tab_id;
  uint32_t pty_id = 0;
  std::string title;
  std::string shell;
};

// How the stand-in treats bridge requests.
enum class BridgeMode {
  answer,     // does the work and answers with its result
  refuse,     // answers ok false with `refusal` (or no error text when it is empty)
  never,      // drops the request
  malformed,  // answers ok true with `malformed_payload`
};

// The main window: a workspace of terminal tabs on a thread of its own (its "main thread"),
// driven by the test or by bridge requests.
class MainWindowStandIn {
 public:
  explicit MainWindowStandIn(HeadlessHost& host);
  ~MainWindowStandIn();

  // Workspace actions, as the page would do them: each ends with a tab sync.
  StandInTab create_tab(const std::string& name, std::optional<std::string> shell = std::nullopt,
                        std::optional<std::string> cwd = std::nullopt);
  StandInTab rename_tab(const std::string& tab_id, const std::string& name);
  void activate(const std::string& tab_id);
  void close_tab(const std::string& tab_id);
  // Opens `names` as new tabs; the first becomes active.
  std::vector<StandInTab> open_layout(const std::vector<std::string>& names, std::optional<std::string> shell,
                                      std::optional<std::string> cwd = std::nullopt);
  void sync();

  std::vector<StandInTab> tabs() const;
  std::optional<std::string> active_tab_id() const;

  // Bridge behaviour and what it saw.
  void set_bridge_mode(BridgeMode mode, std::string refusal = {}, nlohmann::json malformed_payload = nullptr);
  std::vector<nlohmann::json> bridge_requests() const;
  // Telemetry events it received (the latest few thousand), and how many in all.
  std::vector<nlohmann::json> telemetry() const;
  size_t telemetry_count() const;
  // Blocks until the stand-in's thread has handled everything delivered so far.
  void drain();

  // Called by the host's event sink for events to "main" (or to every window).
  void deliver(const std::string& event, nlohmann::json payload);

 private:
  void run();
  void post(std::function<void()> task);
  void handle_bridge(const nlohmann::json& request);
  StandInTab create_tab_locked(const std::string& name, const std::optional<std::string>& shell,
                               const std::optional<std::string>& cwd);
  nlohmann::json sync_payload_locked() const;

  HeadlessHost& host_;
  mutable std::mutex mutex_;  // the workspace
  std::vector<StandInTab> tabs_;
  std::optional<std::string> active_;
  uint64_t next_tab_ = 1;
  BridgeMode mode_ = BridgeMode::answer;
  std::string refusal_;
  nlohmann::json malformed_;
  std::vector<nlohmann::json> bridge_requests_;
  mutable std::mutex events_mutex_;  // telemetry_, apart from the workspace
  std::vector<nlohmann::json> telemetry_;
  size_t telemetry_count_ = 0;
  static constexpr size_t kKeptTelemetry = 4096;

  std::mutex queue_mutex_;
  std::condition_variable queue_cv_;
  std::deque<std::function<void()>> queue_;
  size_t done_ = 0, posted_ = 0;
  std::condition_variable done_cv_;
  bool stopping_ = false;
  std::thread thread_;
};

// The events of the core: those for "main" (and for every window) reach the stand-in;
// everything is also counted by name.
class HostEventSink : public hm::host::EventSink {
 public:
  explicit HostEventSink(MainWindowStandIn*& main) : main_(main) {}
  std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override;
  std::optional<std::string> emit_to(std::string_view label, std::string_view event, nlohmann::json payload) override;
  // When false, emits to "main" fail as if the window could not be reached.
  void set_main_reachable(bool reachable) { reachable_ = reachable; }

 private:
  MainWindowStandIn*& main_;
  std::atomic<bool> reachable_{true};
};

struct HeadlessOptions {
  std::filesystem::path home;  // HOME of the run; ~/.harrowmint is made under it
  hm::control_api::ServerOptions server;
};

class HeadlessHost : public hm::host::AppHandle {
 public:
  explicit HeadlessHost(HeadlessOptions options);
  ~HeadlessHost() override;

  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int code) override;

  // Runs a native command as the window `label` would and waits for its answer.
  // Throws std::runtime_error with the command's error text.
  nlohmann::json call(const std::string& command, nlohmann::json args, const std::string& label = "main");

  MainWindowStandIn& main_window() { return *main_; }
  HostEventSink& sink() { return events_; }
  std::shared_ptr<hm::control::ControlState> control_state() const { return control_; }
  const hm::control_api::StartedControlServer& server() const { return server_; }
  // Waits (a few seconds at most) until every telemetry event sent so far reached the stand-in.
  void wait_for_telemetry();
  std::filesystem::path base_dir() const;
  // The exit step of the program (removes the connection file when it is still this run's).
  void exit();

 private:
  HeadlessOptions options_;
  hm::host::ManagedState state_;
  MainWindowStandIn* main_ = nullptr;
  HostEventSink events_{main_};
  hm::Runtime runtime_{2};
  hm::host::CommandTable commands_;
  std::shared_ptr<hm::control::ControlState> control_;
  hm::control_api::StartedControlServer server_;
  std::unique_ptr<MainWindowStandIn> main_owner_;
  bool exited_ = false;
};

}  // namespace hm::headless
