#include "http_client/client.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "large_body.h"
#include "standin.h"

using namespace hm::http;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Runs the transfer engine's answers on a small io_context of its own.
class Loop {
 public:
  // The work guard keeps run() from returning while no coroutine is pending.
  Loop() : guard_(io_.get_executor()), thread_([this] { io_.run(); }) {}
  // stop() abandons handlers that are still queued, and the join must come before the members go,
  // since destroying a joinable std::thread ends the process.
  ~Loop() {
    guard_.reset();
    io_.stop();
    thread_.join();
  }
  template <typename T>
  std::future<T> spawn(std::function<boost::asio::awaitable<T>()> fn) {
    // The promise is shared because the coroutine outlives this call. If fn throws, the detached
    // token drops the exception, the promise is destroyed unset and get() on the future throws
    // broken_promise.
    auto promise = std::make_shared<std::promise<T>>();
    auto future = promise->get_future();
    boost::asio::co_spawn(
        io_, [fn, promise]() -> boost::asio::awaitable<void> {
          T value = co_await fn();
          promise->set_value(std::move(value));
        },
        boost::asio::detached);
    return future;
  }

 private:
  // Declaration order matters: the context must exist before the guard and the thread that use it,
  // and the thread starts last.
  boost::asio::io_context io_;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard_;
  std::thread thread_;
};

class HttpClientTest : public ::testing::Test {
 protected:
  // One server serves the whole suite, and its CA file is put in the settings so that HTTPS
  // requests to it verify.
  static void SetUpTestSuite() {
    standin_ = new hm::test::AiStandin({"provider.test"});
    set_test_settings({standin_->ca_file(), {}});
  }
  static void TearDownTestSuite() {
    delete standin_;
    standin_ = nullptr;
  }
  void SetUp() override { standin_->reset(); }

  // Makes a new Client for each call, so a changed setting or time limit applies to the next
  // fetch. The handle is in a shared_ptr because std::function needs a copyable lambda and the
  // coroutine must keep the handle alive.
  WholeResponse fetch(Request request, std::chrono::milliseconds timeout = 10s) {
    auto client = std::get<Client>(Client::create(timeout));
    auto handle = std::make_shared<TransferHandle>(client.start(std::move(request)));
    return loop_.spawn<WholeResponse>([handle]() -> boost::asio::awaitable<WholeResponse> {
                  co_return co_await read_whole(*handle);
                })
        .get();
  }

  static hm::test::AiStandin* standin_;
  Loop loop_;
};
hm::test::AiStandin* HttpClientTest::standin_ = nullptr;

int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TEST_F(HttpClientTest, PostsHeadersInOrderWithoutExpectEvenForALargeBody) {
  standin_->plan("/echo", hm::test::AiStandin::json_reply(201, {{"ok", true}}));
  Request r;
  r.method = "POST";
  r.url = standin_->http_url("/echo");
  r.headers = {{"Authorization", "Bearer k"}, {"Content-Type", "application/json"}, {"X-Title", "T"}};
  r.body = std::string(2 * 1024 * 1024, 'a');
  auto res = fetch(r);
  ASSERT_FALSE(res.send_error) << *res.send_error;
  EXPECT_EQ(res.head.status, 201);
  EXPECT_EQ(res.head.header("content-type"), "application/json");
  EXPECT_EQ(json::parse(res.body), json({{"ok", true}}));

  auto recorded = standin_->requests_to("/echo");
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0]["method"], "POST");
  EXPECT_EQ(recorded[0]["body"].get<std::string>().size(), 2u * 1024 * 1024);
  std::vector<std::string> names;
  for (auto& h : recorded[0]["rawHeaders"]) names.push_back(h[0]);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Expect"), 0);
  // A missing header gives names.size(), the largest possible position. The chain of comparisons
  // ending below that size therefore proves that all three headers are present as well as in
  // order.
  auto pos = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  EXPECT_LT(pos("Authorization"), pos("Content-Type"));
  EXPECT_LT(pos("Content-Type"), pos("X-Title"));
  EXPECT_LT(pos("X-Title"), static_cast<long>(names.size()));
  for (auto& h : recorded[0]["rawHeaders"]) {
    if (h[0] == "Authorization") {
      EXPECT_EQ(h[1], "Bearer k");
    }
    if (h[0] == "Accept") {
      EXPECT_EQ(h[1], "*/*");
    }
  }
}

TEST_F(HttpClientTest, HttpsTrustsOnlyTheConfiguredCa) {
  standin_->plan("/v1/models", hm::test::AiStandin::json_reply(200, {{"data", json::array()}}));
  Request r;
  r.url = standin_->https_url("/v1/models");
  auto ok = fetch(r);
  ASSERT_FALSE(ok.send_error) << *ok.send_error;
  EXPECT_EQ(ok.head.status, 200);

  set_test_settings({});  // the system's trust store does not know the test CA
  auto refused = fetch(r);
  // The settings are restored before the assertions, because a failing ASSERT leaves the test at
  // once and later tests would then run without the CA.
  set_test_settings({standin_->ca_file(), {}});
  ASSERT_TRUE(refused.send_error);
  EXPECT_NE(refused.send_error->find("certificate"), std::string::npos) << *refused.send_error;
}

TEST_F(HttpClientTest, RedirectsAreAnsweredNotFollowed) {
  standin_->plan("/moved", {{"status", 302}, {"location", "/elsewhere"}, {"body", "moved"}});
  // The target gets a working reply so that a followed redirect would succeed and be recorded,
  // which the zero count below rules out.
  standin_->plan("/elsewhere", hm::test::AiStandin::json_reply(200, {}));
  Request r;
  r.url = standin_->http_url("/moved");
  auto res = fetch(r);
  EXPECT_EQ(res.head.status, 302);
  EXPECT_EQ(res.head.header("Location"), "/elsewhere");
  EXPECT_EQ(res.body, "moved");
  EXPECT_EQ(standin_->requests_to("/elsewhere").size(), 0u);
}

TEST_F(HttpClientTest, TotalTimeLimitCoversTheBody) {
  // One chunk is sent and the connection then stays open, so only the time limit can end this
  // transfer.
  standin_->plan("/stall", {{"status", 200}, {"chunks", {{{"data", "par"}}}}, {"holdOpen", true}});
  Request r;
  r.url = standin_->http_url("/stall");
  auto start = std::chrono::steady_clock::now();
  auto res = fetch(r, 400ms);
  auto took = std::chrono::steady_clock::now() - start;
  // The head had arrived before the limit struck, so this counts as a body error and the three
  // bytes received are kept.
  EXPECT_FALSE(res.send_error);
  ASSERT_TRUE(res.body_error);
  EXPECT_TRUE(res.timed_out);
  EXPECT_EQ(res.body, "par");
  EXPECT_GE(took, 350ms);
  EXPECT_LT(took, 3s);

  // The head is delayed by 2000 ms against a limit of 300 ms, so the timeout falls before any
  // response and is reported as a send error.
  standin_->plan("/slowhead", {{"status", 200}, {"delayMs", 2000}, {"body", "late"}});
  r.url = standin_->http_url("/slowhead");
  auto before_head = fetch(r, 300ms);
  ASSERT_TRUE(before_head.send_error);
  EXPECT_TRUE(before_head.timed_out);
}

TEST_F(HttpClientTest, AFastRequestIsAnsweredWhileTwoSlowOnesAreOpen) {
  standin_->plan("/slow", {{"status", 200}, {"chunks", {{{"data", "x"}}}}, {"holdOpen", true}});
  standin_->plan("/fast", hm::test::AiStandin::json_reply(200, {{"fast", true}}));
  auto client = std::get<Client>(Client::create(20s));
  Request slow;
  slow.url = standin_->http_url("/slow");
  auto a = client.start(slow);
  auto b = client.start(slow);
  // Both slow requests must have reached the server before timing starts, otherwise the fast one
  // might not overlap them.
  ASSERT_TRUE(standin_->await_requests("/slow", 2));
  auto start = std::chrono::steady_clock::now();
  Request fast;
  fast.url = standin_->http_url("/fast");
  auto res = fetch(fast);
  EXPECT_EQ(res.head.status, 200);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  // A null closedAtMs means the connection is still open, so the fast reply did not have to wait
  // for the slow ones to end.
  for (auto& rec : standin_->requests_to("/slow")) EXPECT_TRUE(rec["closedAtMs"].is_null());
}

TEST_F(HttpClientTest, CancelClosesTheConnectionAndWakesTheReader) {
  standin_->plan("/stream", {{"status", 200}, {"chunks", {{{"data", "first"}}}}, {"holdOpen", true}});
  auto client = std::get<Client>(Client::create(20s));
  Request r;
  r.url = standin_->http_url("/stream");
  auto handle = std::make_shared<TransferHandle>(client.start(r));
  std::promise<void> got_data;
  // got_data is captured by reference, which holds because done.get() below waits for the
  // coroutine. set_value() may be called only once, so this relies on the single chunk arriving as
  // one data event.
  auto done = loop_.spawn<std::vector<Event::Kind>>([handle, &got_data]() -> boost::asio::awaitable<std::vector<Event::Kind>> {
    std::vector<Event::Kind> kinds;
    for (;;) {
      Event e = co_await handle->next();
      kinds.push_back(e.kind);
      if (e.kind == Event::Kind::data) got_data.set_value();
      if (e.kind != Event::Kind::head && e.kind != Event::Kind::data) co_return kinds;
    }
  });
  // Waiting for the first data makes the cancel strike in mid-body, when the reader has gone back
  // to next().
  got_data.get_future().wait();
  int64_t cancelled_at = now_ms();
  handle->cancel();
  auto kinds = done.get();
  EXPECT_EQ(kinds.back(), Event::Kind::cancelled);
  // The stand-in sees the connection go.
  json rec;
  // The server notices the closed connection in its own time, so the record is polled for about a
  // second, 100 times 10 ms.
  for (int i = 0; i < 100; ++i) {
    rec = standin_->requests_to("/stream")[0];
    if (!rec["closedAtMs"].is_null()) break;
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_FALSE(rec["closedAtMs"].is_null());
  EXPECT_LT(rec["closedAtMs"].get<int64_t>() - cancelled_at, 1000);
  EXPECT_FALSE(rec["completed"].get<bool>());
}

TEST_F(HttpClientTest, RefusesOtherProtocolsAndBadAddresses) {
  Request r;
  r.url = "file:///etc/hostname";
  auto res = fetch(r);
  ASSERT_TRUE(res.send_error);
  r.url = "http://127.0.0.1:1/";
  res = fetch(r);
  ASSERT_TRUE(res.send_error);
}

TEST_F(HttpClientTest, ABodyPastItsLimitFailsAndASlowReaderHoldsTheSenderBack) {
  constexpr size_t kMiB = 1u << 20;
  // The 64 MiB include the opening and closing marks, which leaves 64 MiB minus 2 fill bytes. The
  // limit equals the full size, so a body of exactly the limit must pass.
  standin_->plan("/big", hm::test::sized_body_plan(200, "<", ">", 64 * kMiB, 'b'));
  Request r;
  r.url = standin_->http_url("/big");
  r.max_body_bytes = 64 * kMiB;
  auto client = std::get<Client>(Client::create(30s));
  auto handle = std::make_shared<TransferHandle>(client.start(r));
  // Nobody reads for a while: the transfer pauses once a few MiB wait, so the sender cannot
  // finish and the bytes held stay bounded.
  ASSERT_TRUE(standin_->await_requests("/big"));
  std::this_thread::sleep_for(1500ms);
  EXPECT_TRUE(standin_->requests_to("/big")[0]["closedAtMs"].is_null());
  // Then every byte arrives, in order, exactly once.
  auto res = loop_
                 .spawn<WholeResponse>([handle]() -> boost::asio::awaitable<WholeResponse> {
                   co_return co_await read_whole(*handle);
                 })
                 .get();
  ASSERT_FALSE(res.body_error) << *res.body_error;
  ASSERT_EQ(res.body.size(), 64 * kMiB);
  EXPECT_EQ(res.body.front(), '<');
  EXPECT_EQ(res.body.back(), '>');
  EXPECT_EQ(std::count(res.body.begin(), res.body.end(), 'b'), static_cast<long>(64 * kMiB - 2));

  // One byte less of limit: a failure that says so, and the connection is closed.
  r.max_body_bytes = 64 * kMiB - 1;
  auto over = fetch(r);
  ASSERT_TRUE(over.body_error);
  EXPECT_TRUE(over.too_large);
  // 64 times 1048576 is 67108864, less one is 67108863. That is no whole number of MiB, so the
  // message gives bytes, while the 16 MiB limit below is named in MiB.
  EXPECT_EQ(*over.body_error, "the reply body is larger than 67108863 bytes");
  r.max_body_bytes = 16 * kMiB;
  EXPECT_EQ(fetch(r).body_error.value_or(""), "the reply body is larger than 16 MiB");
}
