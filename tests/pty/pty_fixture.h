/*
 * Drives the terminal commands as a window would and turns their answers and events into values a
 * test can wait for. A request goes from start() through the command table to a CapturedReply,
 * which may be filled from another thread. Terminal text and exits come back separately, as
 * recorded events that output() and exit_events() pick out by name. The destructor closes the
 * terminals and waits for their threads before the members they rely on go away.
 */
#pragma once
// A test application around the real terminal code: a temporary HOME, managed state with
// the PTY manager, the shell cache and a control state, a recording event sink, and
// helpers to call commands and wait for terminal output.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "control_state/control_state.h"
#include "host/app_handle.h"
#include "host/command.h"
#include "host/event_sink.h"
#include "pty/commands.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"
#include "runtime/runtime.h"

namespace hm::pty::testing {

using namespace std::chrono_literals;

// Polls on the calling thread. The last check after the deadline catches a condition that came
// true during the final sleep, and gives a zero timeout one try.
inline bool wait_until(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms) {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (pred()) return true;
    std::this_thread::sleep_for(5ms);
  }
  return pred();
}

// Sets an environment variable for the scope of the object.
class ScopedEnv {
 public:
  // nullopt removes the variable, while an empty string leaves it set but empty. The old value is
  // copied first, since setenv may invalidate what getenv returned. The environment is
  // process-wide, so objects for the same key must end in reverse order of creation.
  ScopedEnv(const char* key, std::optional<std::string> value) : key_(key) {
    if (const char* old = getenv(key)) old_ = old;
    if (value)
      setenv(key, value->c_str(), 1);
    else
      unsetenv(key);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(key_.c_str(), old_->c_str(), 1);
    else
      unsetenv(key_.c_str());
  }

 private:
  std::string key_;
  std::optional<std::string> old_;
};

class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the unique name over the X's in place, so it needs a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "hm-pty-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code form reports a file system error without throwing, which matters in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class FakeApp : public hm::host::AppHandle {
 public:
  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int) override {}
  hm::host::RecordingEventSink& recorder() { return events_; }

 private:
  hm::host::ManagedState state_;
  hm::host::RecordingEventSink events_;
  hm::Runtime runtime_{1};
};

// A resolved call leaves error empty; a rejected one leaves value null.
struct Answer {
  bool ok = false;
  nlohmann::json value;
  std::string error;
};

// Keeps one call's answer; waitable.
class CapturedReply : public hm::host::Reply {
 public:
  void resolve(nlohmann::json value) override { set({true, std::move(value), {}}); }
  void reject(std::string error) override { set({false, nullptr, std::move(error)}); }
  // Returns a copy and keeps the answer, so a reply can be waited for again; nullopt means the
  // time ran out.
  std::optional<Answer> wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    cv_.wait_for(lock, timeout, [&] { return answer_.has_value(); });
    return answer_;
  }
  bool answered() {
    std::lock_guard lock(mutex_);
    return answer_.has_value();
  }

 private:
  void set(Answer a) {
    {
      std::lock_guard lock(mutex_);
      answer_ = std::move(a);
    }
    cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::optional<Answer> answer_;
};

class PtyTest : public ::testing::Test {
 protected:
  PtyTest()
      : home_env_("HOME", home_.path().string()),
        manager_(std::make_shared<PtyManager>(PtyManager::Options{std::chrono::milliseconds(300)})) {
    control_ = std::make_shared<hm::control::ControlState>(&app_, home_.path() / ".harrowmint", "token", "instance",
                                                           manager_);
    app_.state().manage(manager_);
    app_.state().manage(std::make_shared<ShellInfoCache>());
    app_.state().manage(control_);
    register_pty_commands(table_);
  }

  ~PtyTest() override {
    // This body runs before any member is destroyed, so threads still winding down find the app
    // and its event sink intact.
    manager_->close_all();
    EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }, 5000ms)) << "terminal threads left running";
  }

  // Starts a call from the window `label`; the reply answers now (sync) or later (deferred).
  std::shared_ptr<CapturedReply> start(const std::string& command, nlohmann::json args = nlohmann::json::object(),
                                       const std::string& label = "main") {
    auto reply = std::make_shared<CapturedReply>();
    hm::host::Call call;
    call.command = command;
    call.args = std::move(args);
    call.window_label = label;
    call.app = &app_;
    EXPECT_TRUE(table_.dispatch(std::move(call), hm::host::Responder(reply))) << command;
    return reply;
  }

  // Blocks for up to 5 seconds, so a call meant to stay pending needs start() instead. Without an
  // answer it records a failure and returns a rejected Answer, which callers can read without a
  // check.
  Answer call(const std::string& command, nlohmann::json args = nlohmann::json::object(),
              const std::string& label = "main") {
    auto answer = start(command, std::move(args), label)->wait(5000ms);
    EXPECT_TRUE(answer.has_value()) << command << " did not answer";
    return answer.value_or(Answer{false, nullptr, "no answer"});
  }

  void spawn(uint32_t id, std::optional<std::string> shell, nlohmann::json extra = nlohmann::json::object(),
             uint16_t cols = 80, uint16_t rows = 24) {
    nlohmann::json args = {{"id", id}, {"cols", cols}, {"rows", rows}};
    if (shell) args["shell"] = *shell;
    // Merged last, so a key in `extra` replaces id, cols, rows or shell of the same name.
    for (auto& [k, v] : extra.items()) args[k] = v;
    auto a = call(shell ? "spawn_pty_with_shell" : "spawn_pty", args);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(a.ok) << a.error;
  }

  void write(uint32_t id, const std::string& data) {
    auto a = call("write_to_pty", {{"id", id}, {"data", data}});
    ASSERT_TRUE(a.ok) << a.error;
  }

  // Everything the terminal printed so far, from its output events.
  std::string output(uint32_t id) {
    // Joins the payloads in recorded order, so text split over two events is still found by
    // wait_output().
    std::string name = "pty-output-" + std::to_string(id);
    std::string out;
    for (const auto& e : app_.recorder().events())
      if (e.name == name) out += e.payload.get<std::string>();
    return out;
  }

  bool wait_output(uint32_t id, const std::string& needle, std::chrono::milliseconds timeout = 5000ms) {
    bool found = wait_until([&] { return output(id).find(needle) != std::string::npos; }, timeout);
    if (!found) ADD_FAILURE() << "no \"" << needle << "\" in output of " << id << ":\n" << output(id);
    return found;
  }

  int exit_events(uint32_t id) {
    std::string name = "pty-exit-" + std::to_string(id);
    int n = 0;
    for (const auto& e : app_.recorder().events())
      if (e.name == name) ++n;
    return n;
  }

  // Unlike wait_output(), a timeout here adds no failure; the caller must check the result.
  bool wait_exit(uint32_t id, std::chrono::milliseconds timeout = 5000ms) {
    return wait_until([&] { return exit_events(id) > 0; }, timeout);
  }

  // The order matters: the folder must exist before HOME points to it, and in reverse HOME is
  // restored before the folder is removed.
  TempDir home_;
  ScopedEnv home_env_;
  FakeApp app_;
  hm::host::CommandTable table_;
  std::shared_ptr<PtyManager> manager_;
  std::shared_ptr<hm::control::ControlState> control_;
};

}  // namespace hm::pty::testing
