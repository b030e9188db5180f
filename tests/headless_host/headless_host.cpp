#include "headless_host.h"

#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <future>
#include <stdexcept>
#include <thread>

#include "control_state/control_state.h"
#include "pty/child.h"
#include "pty/commands.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"

namespace hm::headless {

namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  // Blank input has to end here, since substr(npos) would throw. For " a b\n" b is 1 and e is 3,
  // which gives the three characters "a b".
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// Ignores outer whitespace and case, so " Build " equals "build". The equal sizes checked first
// keep y[i] in range, and the casts matter because tolower is undefined for a negative char.
bool same_name(const std::string& a, const std::string& b) {
  std::string x = trim(a), y = trim(b);
  if (x.size() != y.size()) return false;
  for (size_t i = 0; i < x.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(x[i])) != std::tolower(static_cast<unsigned char>(y[i]))) return false;
  return true;
}

std::string duplicate_name(const std::string& name) {
  return "A tab named '" + name + "' already exists. Use unique names so CLI selectors stay reliable.";
}

// Used for both the sync payload and the bridge answers, so a renamed key changes both.
nlohmann::json item_json(const StandInTab& tab) {
  return {{"tabId", tab.tab_id}, {"ptyId", tab.pty_id}, {"title", tab.title}, {"shell", tab.shell}};
}

// A failure the stand-in answers to the bridge.
struct Refusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Carries one answer from the thread that settles the command to the one blocked in call(): first
// is success, second the value or the error text. A promise takes a single value, so settling
// twice throws std::future_error.
struct WaitingReply : hm::host::Reply {
  std::promise<std::pair<bool, nlohmann::json>> promise;
  void resolve(nlohmann::json value) override { promise.set_value({true, std::move(value)}); }
  void reject(std::string error) override { promise.set_value({false, std::move(error)}); }
};

}  // namespace

// ---------------------------------------------------------------------------------------------

MainWindowStandIn::MainWindowStandIn(HeadlessHost& host) : host_(host), thread_([this] { run(); }) {}

MainWindowStandIn::~MainWindowStandIn() {
  {
    std::lock_guard lock(queue_mutex_);
    // Set under the lock so that run() cannot miss it between testing its condition and going to
    // sleep.
    stopping_ = true;
  }
  queue_cv_.notify_all();
  // Tasks still queued run before the join returns, so the host must still be able to serve
  // commands here.
  thread_.join();
}

// Starts from the constructor's initializer list; thread_ is the last member, so the queue, its
// lock and both condition variables exist by then. Tasks run one at a time in the order posted.
void MainWindowStandIn::run() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(queue_mutex_);
      queue_cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // An empty queue after the wait means stopping_ is set. Testing the queue and not the flag
      // lets tasks posted earlier finish first.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs without the lock, so other threads can post meanwhile. An exception that left a task
    // would end the process, so tasks catch what they expect.
    task();
    {
      std::lock_guard lock(queue_mutex_);
      // Counted after the task has returned, so drain() also waits for the one in progress.
      ++done_;
    }
    done_cv_.notify_all();
  }
}

void MainWindowStandIn::post(std::function<void()> task) {
  {
    std::lock_guard lock(queue_mutex_);
    // A task refused here must not raise posted_, which counts the tasks that run() will complete.
    if (stopping_) return;
    queue_.push_back(std::move(task));
    ++posted_;
  }
  queue_cv_.notify_one();
}

void MainWindowStandIn::drain() {
  std::unique_lock lock(queue_mutex_);
  size_t target = posted_;
  done_cv_.wait(lock, [&] { return done_ >= target || stopping_; });
}

void MainWindowStandIn::deliver(const std::string& event, nlohmann::json payload) {
  // Terminal output is taken in and acknowledged as a page does, or its terminal holds.
  for (const char* prefix : {"pty-output-", "pty-tail-", "pty-replay-"}) {
    if (event.rfind(prefix, 0) != 0) continue;
    // The text comes either as the bare payload or as its "text" member; at() throws when neither
    // is there.
    const std::string& text = payload.is_string() ? payload.get_ref<const std::string&>()
                                                  : payload.at("text").get_ref<const std::string&>();
    // The terminal id is the rest of the name: "pty-output-7" less the 11 characters of its prefix
    // gives 7.
    uint32_t id = static_cast<uint32_t>(std::stoul(event.substr(std::strlen(prefix))));
    // Measured here so that the task carries two numbers and not the text.
    uint64_t units = hm::pty::utf16_length(text);
    post([this, id, units] {
      try {
        host_.state().try_get<hm::pty::PtyManager>()->acknowledge_output(id, units);
      } catch (const hm::pty::PtyError&) {
        // The terminal was closed meanwhile.
      }
    });
    return;
  }
  if (event == hm::control_api::kBridgeEvent) {
    // Handling a request waits for commands to reply, so it moves off the delivering thread.
    post([this, payload = std::move(payload)] { handle_bridge(payload); });
  } else if (event == hm::control_api::kTelemetryEvent) {
    // One delivery stands for many events: kept one by one, the latest few thousand (benchmarks).
    auto events = hm::control_api::unpack_telemetry_delivery(payload, kKeptTelemetry);
    // Counts what happened, not what is kept: 3 dropped plus one event with count 2 and one
    // without a count makes 6.
    size_t total = payload.value("dropped", size_t{0});
    for (const auto& e : payload.value("events", nlohmann::json::array())) total += e.value("count", size_t{1});
    std::lock_guard lock(events_mutex_);
    telemetry_count_ += total;
    for (auto& e : events) telemetry_.push_back(std::move(e));
    // Cuts to the newest half instead of by one, so the costly shift of the vector is rare: at
    // 4097 entries the oldest 2049 go and 2048 stay.
    if (telemetry_.size() > kKeptTelemetry) telemetry_.erase(telemetry_.begin(), telemetry_.end() - kKeptTelemetry / 2);
  }
}

// Replaces all three settings together, so leaving out the refusal clears it. Requests queued but
// not yet begun follow the new mode.
void MainWindowStandIn::set_bridge_mode(BridgeMode mode, std::string refusal, nlohmann::json malformed_payload) {
  std::lock_guard lock(mutex_);
  mode_ = mode;
  refusal_ = std::move(refusal);
  malformed_ = std::move(malformed_payload);
}

// Requests are recorded before the mode is applied, so dropped and refused ones appear here too.
std::vector<nlohmann::json> MainWindowStandIn::bridge_requests() const {
  std::lock_guard lock(mutex_);
  return bridge_requests_;
}

size_t MainWindowStandIn::telemetry_count() const {
  std::lock_guard lock(events_mutex_);
  return telemetry_count_;
}

std::vector<nlohmann::json> MainWindowStandIn::telemetry() const {
  std::lock_guard lock(events_mutex_);
  return telemetry_;
}

std::vector<StandInTab> MainWindowStandIn::tabs() const {
  std::lock_guard lock(mutex_);
  return tabs_;
}

std::optional<std::string> MainWindowStandIn::active_tab_id() const {
  std::lock_guard lock(mutex_);
  return active_;
}

// The caller holds mutex_. With no active tab the key is still sent, as null.
nlohmann::json MainWindowStandIn::sync_payload_locked() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& tab : tabs_) list.push_back(item_json(tab));
  return {{"tabs", std::move(list)}, {"activeTabId", active_ ? nlohmann::json(*active_) : nlohmann::json(nullptr)}};
}

// Sends the whole tab list each time, not a change. Callers must have released mutex_, which is
// not recursive and is taken again here.
void MainWindowStandIn::sync() {
  nlohmann::json payload;
  {
    std::lock_guard lock(mutex_);
    payload = sync_payload_locked();
  }
  host_.call("sync_control_state", {{"payload", std::move(payload)}});
}

// The caller holds mutex_ and syncs afterwards, which lets open_layout make several tabs with one
// sync. The tab is recorded after the spawn has succeeded, so a throwing command leaves tabs_,
// active_ and next_tab_ as they were.
StandInTab MainWindowStandIn::create_tab_locked(const std::string& name, const std::optional<std::string>& shell,
                                                const std::optional<std::string>& cwd) {
  const uint32_t pty_id = host_.call("create_pty_id", nlohmann::json::object()).get<uint32_t>();
  nlohmann::json args = {{"id", pty_id}, {"cols", 80}, {"rows", 24}};
  args["shell"] = shell ? nlohmann::json(*shell) : nlohmann::json(nullptr);
  args["cwd"] = cwd ? nlohmann::json(*cwd) : nlohmann::json(nullptr);
  host_.call("spawn_pty_with_shell", args);
  // Without a shell the spawn chose the default one; the page reports what it got.
  std::string used = shell.value_or("");
  // Without a session record to ask, the shell stays an empty string.
  if (!shell)
    if (auto summary = host_.control_state()->session.summary(pty_id)) used = summary->shell;
  // Numbers go up from 1 and are not used again after a close, so an old tab id cannot come to
  // mean a new tab.
  StandInTab tab{"tab-" + std::to_string(next_tab_++), pty_id, name, used};
  tabs_.push_back(tab);
  active_ = tab.tab_id;
  return tab;
}

// Does not test the name for duplicates; handle_bridge does that for requests. If the spawn fails
// the exception passes through and no sync is sent.
StandInTab MainWindowStandIn::create_tab(const std::string& name, std::optional<std::string> shell,
                                         std::optional<std::string> cwd) {
  StandInTab tab;
  {
    std::lock_guard lock(mutex_);
    tab = create_tab_locked(name, shell, cwd);
  }
  sync();
  return tab;
}

StandInTab MainWindowStandIn::rename_tab(const std::string& tab_id, const std::string& name) {
  StandInTab renamed;
  {
    std::lock_guard lock(mutex_);
    bool found = false;
    for (auto& tab : tabs_)
      if (tab.tab_id == tab_id) {
        tab.title = name;
        renamed = tab;
        found = true;
      }
    // Thrown before the sync, so an unknown id changes and sends nothing.
    if (!found) throw std::runtime_error("Target tab was not found.");
  }
  sync();
  return renamed;
}

void MainWindowStandIn::activate(const std::string& tab_id) {
  {
    std::lock_guard lock(mutex_);
    // Stored without a lookup in tabs_, so the id has to be that of an open tab.
    active_ = tab_id;
  }
  sync();
}

void MainWindowStandIn::close_tab(const std::string& tab_id) {
  std::optional<uint32_t> pty;
  {
    std::lock_guard lock(mutex_);
    for (auto it = tabs_.begin(); it != tabs_.end(); ++it)
      if (it->tab_id == tab_id) {
        // Copied before erase() invalidates the iterator; the terminal itself is closed once the
        // lock is released.
        pty = it->pty_id;
        tabs_.erase(it);
        break;
      }
    // Closing the active tab hands over to the last in the list: with tabs 1, 2, 3 and 2 active,
    // closing 2 activates 3. Closing another tab leaves the active one alone.
    if (active_ == tab_id) active_ = tabs_.empty() ? std::nullopt : std::optional<std::string>(tabs_.back().tab_id);
  }
  if (pty) host_.call("close_pty", {{"id", *pty}});
  sync();
}

std::vector<StandInTab> MainWindowStandIn::open_layout(const std::vector<std::string>& names,
                                                       std::optional<std::string> shell, std::optional<std::string> cwd) {
  std::vector<StandInTab> created;
  std::optional<std::string> failure;
  {
    // Held across the whole loop, so no other workspace action falls between two tabs of the
    // layout.
    std::lock_guard lock(mutex_);
    // A failed spawn keeps the tabs made so far, as the page does.
    try {
      for (const auto& name : names) created.push_back(create_tab_locked(name, shell, cwd));
    } catch (const std::exception& e) {
      failure = e.what();
    }
    // Each creation made its own tab active, so the first has to be set again here.
    if (!created.empty()) active_ = created.front().tab_id;
  }
  // Synced before the failure is thrown: if the third of a, b, c fails, the records still get a
  // and b, with a active.
  sync();
  if (failure) throw std::runtime_error(*failure);
  return created;
}

void MainWindowStandIn::handle_bridge(const nlohmann::json& request) {
  BridgeMode mode;
  std::string refusal;
  nlohmann::json malformed;
  {
    // Mode, refusal and malformed payload are copied together, so a change made by the test
    // meanwhile cannot mix two settings in one answer.
    std::lock_guard lock(mutex_);
    bridge_requests_.push_back(request);
    mode = mode_;
    refusal = refusal_;
    malformed = malformed_;
  }
  const std::string id = request.value("requestId", "");
  auto answer = [&](bool ok, nlohmann::json payload, std::optional<std::string> error) {
    nlohmann::json args = {{"requestId", id}, {"ok", ok}};
    // A null payload or an absent error leaves the key out altogether instead of sending null.
    if (!payload.is_null()) args["payload"] = std::move(payload);
    if (error) args["error"] = *error;
    try {
      host_.call("resolve_control_window_request", args);
    } catch (const std::exception&) {
      // The request already ended (its deadline passed); the main window shrugs.
    }
  };
  switch (mode) {
    case BridgeMode::never:
      return;
    case BridgeMode::refuse:
      answer(false, nullptr, refusal.empty() ? std::nullopt : std::optional<std::string>(refusal));
      return;
    case BridgeMode::malformed:
      answer(true, malformed, std::nullopt);
      return;
    case BridgeMode::answer:
      break;
  }
  const std::string kind = request.value("kind", "");
  // Both branches yield a temporary whose life the reference extends. contains() comes first
  // because operator[] on a const object is undefined for a missing key.
  const nlohmann::json& p = request.contains("payload") ? request["payload"] : nlohmann::json::object();
  // A missing key, a null and a value of another type all count as absent, so "shell": null means
  // the default shell.
  auto text_or_none = [&](const char* key) -> std::optional<std::string> {
    if (!p.contains(key) || !p[key].is_string()) return std::nullopt;
    return p[key].get<std::string>();
  };
  try {
    if (kind == "control:create-tab") {
      std::string name = trim(text_or_none("name").value_or(""));
      if (name.empty()) throw Refusal("Tab name is required.");
      StandInTab tab;
      {
        // One lock covers the duplicate test and the creation, so no tab of that name can appear
        // in between.
        std::lock_guard lock(mutex_);
        for (const auto& t : tabs_)
          if (same_name(t.title, name)) throw Refusal(duplicate_name(name));
        tab = create_tab_locked(name, text_or_none("shell"), text_or_none("cwd"));
      }
      // Comes before the answer, so the requester finds the tab in the records as soon as it hears
      // of it.
      sync();
      answer(true, item_json(tab), std::nullopt);
    } else if (kind == "control:rename-tab") {
      std::string name = trim(text_or_none("name").value_or(""));
      if (name.empty()) throw Refusal("Tab name is required.");
      std::string tab_id = text_or_none("tabId").value_or("");
      {
        // The tab's own title is not compared, so "build" may become "Build". The lock ends before
        // rename_tab, which takes it itself; a tab closed in between makes rename_tab throw, and
        // that text is answered.
        std::lock_guard lock(mutex_);
        bool exists = false;
        for (const auto& t : tabs_) {
          if (t.tab_id == tab_id) exists = true;
          else if (same_name(t.title, name)) throw Refusal(duplicate_name(name));
        }
        if (!exists) throw Refusal("Target tab was not found.");
      }
      answer(true, item_json(rename_tab(tab_id, name)), std::nullopt);
    } else if (kind == "control:open-layout") {
      std::vector<std::string> names;
      if (p.contains("names") && p["names"].is_array())
        for (const auto& n : p["names"])
          if (n.is_string() && !trim(n.get<std::string>()).empty()) names.push_back(trim(n.get<std::string>()));
      if (names.size() < 2) throw Refusal("open-layout requires at least two non-empty tab names.");
      for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
          if (same_name(names[i], names[j]))
            throw Refusal("open-layout requires unique tab names so selectors stay reliable.");
      {
        // Tests all names before the first tab is made, so a refused layout opens nothing.
        std::lock_guard lock(mutex_);
        for (const auto& n : names)
          for (const auto& t : tabs_)
            if (same_name(t.title, n)) throw Refusal(duplicate_name(n));
      }
      auto created = open_layout(names, text_or_none("shell"), text_or_none("cwd"));
      nlohmann::json tabs = nlohmann::json::array(), visible = nlohmann::json::array();
      for (const auto& t : created) {
        tabs.push_back(item_json(t));
        visible.push_back(t.tab_id);
      }
      // front() is valid: there are at least two names, and open_layout throws unless every tab
      // was made.
      nlohmann::json result = {{"layout", p.value("layout", "horizontal")},
                               {"columns", p.contains("columns") && !p["columns"].is_null() ? p["columns"] : nlohmann::json(2)},
                               {"activeTabId", created.front().tab_id},
                               {"visibleTabIds", visible},
                               {"tabs", tabs}};
      answer(true, result, std::nullopt);
    } else {
      throw Refusal("Unsupported control bridge request: " + kind);
    }
  } catch (const Refusal& r) {
    answer(false, nullptr, std::string(r.what()));
  } catch (const std::exception& e) {
    answer(false, nullptr, std::string(e.what()));
  }
}

// ---------------------------------------------------------------------------------------------

std::optional<std::string> HostEventSink::emit(std::string_view event, nlohmann::json payload) {
  if (!hm::host::is_valid_event_name(event)) return hm::host::invalid_event_name_error(event);
  // main_ is null during setup and teardown; events are then dropped and reported as sent.
  if (main_) main_->deliver(std::string(event), std::move(payload));
  return std::nullopt;
}

std::optional<std::string> HostEventSink::emit_to(std::string_view label, std::string_view event,
                                                  nlohmann::json payload) {
  if (!hm::host::is_valid_event_name(event)) return hm::host::invalid_event_name_error(event);
  // Other windows do not exist here, so their events count as sent. The reachable switch affects
  // this method, not emit().
  if (label != "main") return std::nullopt;
  if (!reachable_) return std::string("the main window's page could not be reached");
  if (main_) main_->deliver(std::string(event), std::move(payload));
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------

HeadlessHost::HeadlessHost(HeadlessOptions options) : options_(std::move(options)) {
  // Comes before the setup that makes files under HOME. It holds for the whole process and is not
  // put back when the host goes.
  if (!options_.home.empty()) ::setenv("HOME", options_.home.c_str(), 1);
  hm::pty::raise_open_file_limit();  // as the program's start does
  hm::pty::register_pty_commands(commands_);
  hm::control_api::register_control_api_commands(commands_);
  // The shared objects of start-up, then the setup hook's steps.
  auto pty_manager = std::make_shared<hm::pty::PtyManager>();
  state_.manage(pty_manager);
  state_.manage(std::make_shared<hm::pty::ShellInfoCache>());
  if (auto err = hm::control::create_control_state(*this, pty_manager, control_))
    throw std::runtime_error("setup failed: " + *err);
  // Needs control_, which create_control_state has just filled.
  auto started = hm::control_api::start_control_server(control_, events_, runtime_.executor(), options_.server);
  if (auto* err = std::get_if<std::string>(&started)) throw std::runtime_error("setup failed: " + *err);
  server_ = std::get<hm::control_api::StartedControlServer>(started);
  hm::control::register_control_state(*this, control_);
  // Comes last, since its actions call commands that rely on everything above.
  main_owner_ = std::make_unique<MainWindowStandIn>(*this);
  main_ = main_owner_.get();
}

HeadlessHost::~HeadlessHost() {
  exit();
  // The terminals end first: until their threads have ended they deliver output into the
  // event sink, and through it to the stand-in, both of which go below.
  if (auto manager = state_.try_get<hm::pty::PtyManager>()) {
    manager->close_all();
    // The limit keeps a terminal thread that does not end from hanging the teardown.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (manager->live_threads() > 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  main_ = nullptr;
  // Queued tasks still run during this and may call commands, so the runtime is stopped
  // afterwards.
  main_owner_.reset();
  runtime_.stop();
}

void HeadlessHost::exit() {
  // The program and the destructor may both call this; the second call does nothing.
  if (exited_) return;
  exited_ = true;
  hm::control_api::remove_connection_file_at_exit(*this);
}

// Ignores the code and does not end the process.
void HeadlessHost::request_exit(int) { exit(); }

void HeadlessHost::wait_for_telemetry() {
  // At most 400 waits of 10 ms, 4 seconds in all; running out of time is not reported.
  for (int i = 0; i < 400 && server_.telemetry && server_.telemetry->pending() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::filesystem::path HeadlessHost::base_dir() const { return control_->base_dir(); }

// Has no time limit: the reply is also held here, so get() returns once the command has settled
// it. An answer that arrives before get() is kept.
nlohmann::json HeadlessHost::call(const std::string& command, nlohmann::json args, const std::string& label) {
  hm::host::Call c;
  c.command = command;
  c.args = std::move(args);
  c.window_label = label;
  c.app = this;
  auto reply = std::make_shared<WaitingReply>();
  auto future = reply->promise.get_future();
  // An unknown command will never settle the reply, so it has to throw before the wait.
  if (!commands_.dispatch(std::move(c), hm::host::Responder(reply)))
    throw std::runtime_error(hm::host::CommandTable::not_found_error(command));
  auto [ok, value] = future.get();
  if (!ok) throw std::runtime_error(value.get<std::string>());
  return value;
}

}  // namespace hm::headless
