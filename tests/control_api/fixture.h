/*
 * Gives each test a running control server with its own temporary folder, app and state, plus
 * short helpers for sending it requests. SetUp builds the state from the app and the folder,
 * starts the server and keeps the result, whose port the request helpers use. The token is sent
 * only when a helper or the test adds it, so refusals can be tested too. Telemetry travels the
 * other way: it lands in the app's recording sink, and telemetry() reads it from there.
 */
#pragma once
// A real control server on 127.0.0.1 over a real control state in a temporary folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "control_api/control_api.h"
#include "control_state/control_state.h"
#include "host/app_handle.h"
#include "host/event_sink.h"
#include "host/managed_state.h"
#include "http_client.h"
#include "runtime/runtime.h"

namespace hm::test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hm-control-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~TempDir() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

class TestApp : public hm::host::AppHandle {
 public:
  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int) override {}
  hm::host::RecordingEventSink& recorded() { return events_; }

 private:
  hm::host::ManagedState state_;
  hm::host::RecordingEventSink events_;
  // Declared last and so destroyed first, while the sink and the managed states still exist.
  hm::Runtime runtime_{2};
};

inline std::shared_ptr<hm::control::ControlState> make_state(hm::host::AppHandle* app,
                                                             const std::filesystem::path& dir) {
  return std::make_shared<hm::control::ControlState>(app, dir, hm::control::generate_random_token(48),
                                                     hm::control::generate_random_token(8), nullptr);
}

class ControlServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state = make_state(&app, dir.path / ".harrowmint");
    auto result = hm::control_api::start_control_server(state, app.events(), app.runtime().executor());
    // The streamed message is evaluated only on failure, so std::get<std::string> does not throw
    // when the server has started.
    ASSERT_TRUE(std::holds_alternative<hm::control_api::StartedControlServer>(result))
        << std::get<std::string>(result);
    server = std::get<hm::control_api::StartedControlServer>(result);
  }

  std::string auth() const { return "Authorization: Bearer " + state->auth_token(); }

  HttpResponse get(const std::string& target, std::vector<std::string> headers = {}) {
    return http_request(server.port, "GET", target, headers);
  }
  HttpResponse get_authed(const std::string& target) { return get(target, {auth()}); }
  HttpResponse post(const std::string& target, const std::string& body, std::vector<std::string> headers) {
    return http_request(server.port, "POST", target, headers, &body);
  }
  HttpResponse post_json(const std::string& target, const std::string& body, bool with_token = true) {
    std::vector<std::string> headers = {"Content-Type: application/json"};
    if (with_token) headers.push_back(auth());
    return post(target, body, headers);
  }

  // Telemetry sent to "main" once every pending event was handed over, one entry per event.
  std::vector<hm::host::RecordingEventSink::Event> telemetry() {
    // Waits at most 400 times 5 ms, about two seconds, and then returns whatever has arrived.
    for (int i = 0; i < 400 && server.telemetry->pending() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<hm::host::RecordingEventSink::Event> out;
    for (auto& e : app.recorded().events())
      if (e.name == hm::control_api::kTelemetryEvent)
        for (auto& event : hm::control_api::unpack_telemetry_delivery(e.payload)) out.push_back({e.label, e.name, event, ""});
    return out;
  }

  // Members are destroyed in reverse order, so the folder is removed only after the server, the
  // state and the app are gone.
  TempDir dir;
  TestApp app;
  std::shared_ptr<hm::control::ControlState> state;
  hm::control_api::StartedControlServer server;
};

}  // namespace hm::test
