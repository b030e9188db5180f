#include "fixture.h"

#include <future>

#include "assistant/assistant.h"
#include "http_client/client.h"

namespace hm::test {

using nlohmann::json;

namespace {

class PromiseReply : public hm::host::Reply {
 public:
  void resolve(json value) override { promise.set_value({true, std::move(value), {}}); }
  void reject(std::string error) override { promise.set_value({false, nullptr, std::move(error)}); }
  std::promise<CallResult> promise;
};

}  // namespace

// The wait is bounded, so a command that never answers becomes a failed result instead of a hang.
// The future is shared, so asking again gives the same answer.
CallResult PendingCall::get(std::chrono::milliseconds timeout) const {
  if (future_.wait_for(timeout) != std::future_status::ready) return {false, nullptr, "<no answer in time>"};
  return future_.get();
}

bool PendingCall::ready() const { return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

AiStandin* AssistantTest::standin_ = nullptr;

void AssistantTest::SetUpTestSuite() {
  standin_ = new AiStandin({"provider.test"});
  hm::http::set_test_settings({standin_->ca_file(), {}});
}

void AssistantTest::TearDownTestSuite() {
  delete standin_;
  standin_ = nullptr;
}

void AssistantTest::SetUp() {
  standin_->reset();
  hm::assistant::manage_assistant_state(app_.state());
  hm::assistant::register_assistant_commands(table_);
}

PendingCall AssistantTest::start(const std::string& command, json args, const std::string& window) {
  auto reply = std::make_shared<PromiseReply>();
  std::shared_future<CallResult> future = reply->promise.get_future().share();
  hm::host::Call call;
  call.command = command;
  call.args = std::move(args);
  call.window_label = window;
  call.app = &app_;
  EXPECT_TRUE(table_.dispatch(std::move(call), hm::host::Responder(reply)));
  return PendingCall(future);
}

json AssistantTest::request_for(const std::string& path, bool https) const {
  return {{"endpoint", https ? standin_->https_url(path) : standin_->http_url(path)},
          {"apiKey", "sk-test"},
          {"model", "m-1"},
          {"provider", "custom"},
          {"systemPrompt", "S"},
          {"userPrompt", "U"}};
}

json chat_reply(const json& content, const json& model) {
  json reply = {{"choices", json::array({{{"message", {{"role", "assistant"}, {"content", content}}}}})}};
  // A null model leaves the field out altogether, rather than sending it as null.
  if (!model.is_null()) reply["model"] = model;
  return reply;
}

}  // namespace hm::test
