#pragma once
// A test app (managed state, recorded events, a real runtime) and the stand-in, with a way to
// call the assistant's commands the way a page does.

#include <utility>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <nlohmann/json.hpp>
#include <string>

#include "host/app_handle.h"
#include "host/command.h"
#include "host/event_sink.h"
#include "host/managed_state.h"
#include "runtime/runtime.h"
#include "standin.h"

namespace hm::test {

class TestApp : public hm::host::AppHandle {
 public:
  hm::host::ManagedState& state() override { return state_; }
  hm::host::EventSink& events() override { return *events_; }
  hm::Runtime& runtime() override { return runtime_; }
  void request_exit(int) override {}
  void set_events(hm::host::EventSink* sink) { events_ = sink; }
  hm::host::RecordingEventSink recorded;

 private:
  hm::host::ManagedState state_;
  hm::host::EventSink* events_ = &recorded;
  hm::Runtime runtime_{2};
};

struct CallResult {
  bool ok = false;
  nlohmann::json value;
  std::string error;
};

// A call in flight; get() waits for its answer.
class PendingCall {
 public:
  explicit PendingCall(std::shared_future<CallResult> f) : future_(std::move(f)) {}
  CallResult get(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
  bool ready() const;

 private:
  std::shared_future<CallResult> future_;
};

class AssistantTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  PendingCall start(const std::string& command, nlohmann::json args, const std::string& window = "main");
  CallResult invoke(const std::string& command, nlohmann::json args) { return start(command, std::move(args)).get(); }

  // A valid request record for the stand-in's path.
  nlohmann::json request_for(const std::string& path, bool https = false) const;

  static AiStandin* standin_;
  TestApp app_;
  hm::host::CommandTable table_;
};

nlohmann::json chat_reply(const nlohmann::json& content, const nlohmann::json& model = "m-1");

}  // namespace hm::test
