// The control server over real sockets: token rules, routing, refusals before the route,
// status and tab list, the connection file and the server's connection handling.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <sys/stat.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <fstream>
#include <functional>
#include <future>
#include <regex>

#include "control_api/connection_file.h"
#include "control_api/listener.h"
#include "control_api/terminal_io.h"
#include "fixture.h"

namespace hm::test {
namespace {

using hm::control_api::kConnectionFileName;

// Compared as a whole string, so key order, punctuation and the final full stop are all part of
// what clients may rely on.
const std::string kTokenErrorBody = R"({"error":"Missing or invalid control API token."})";

// Each case differs from a valid Authorization header in one respect and must get the same 401.
// The scheme word, the single space and the token bytes are matched exactly, while the last
// request shows that the header name is not case-sensitive.
TEST_F(ControlServerTest, BadTokensAre401WithTheExactBodyAndSendNoTelemetry) {
  const std::string token = state->auth_token();
  // A token from the generator that this server was never given, so the refusal comes from
  // comparing values and not from a malformed header.
  const std::string earlier_run = hm::control::generate_random_token(48);
  // The last case sends a wrong header first and the right one second. It must still fail, so a
  // later Authorization header cannot make up for a bad first one.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"missing", {}},
      {"lower-case scheme", {"Authorization: bearer " + token}},
      {"two spaces", {"Authorization: Bearer  " + token}},
      {"byte above 0x7E", {"Authorization: Bearer " + token + "\xC3\xA9"}},
      {"byte above 0x7E inside", {"Authorization: Bearer \xFF" + token.substr(1)}},
      {"token of an earlier run", {"Authorization: Bearer " + earlier_run}},
      {"token alone", {"Authorization: " + token}},
      {"one character short", {"Authorization: Bearer " + token.substr(1)}},
      {"second header counts for nothing", {"Authorization: Bearer x", auth()}},
  };
  for (const auto& [name, headers] : cases) {
    for (const char* target : {"/v1/status", "/v1/tabs"}) {
      auto res = get(target, headers);
      EXPECT_EQ(res.status, 401) << name << " " << target;
      EXPECT_EQ(res.body, kTokenErrorBody) << name;
      EXPECT_EQ(res.header("Content-Type"), "application/json") << name;
    }
  }
  // This check has to stay before the request below, because a successful tab list records an
  // event of its own.
  EXPECT_TRUE(telemetry().empty());

  EXPECT_EQ(get("/v1/tabs", {"AUTHORIZATION: Bearer " + token}).status, 200) << "header names ignore case";
}

TEST_F(ControlServerTest, UnknownPathsAre404AndOtherMethods405WithEmptyBodies) {
  // These requests carry the right token, so a 404 can only come from routing. Paths match
  // exactly: a trailing slash, an empty selector segment, an extra segment or upper-case letters
  // all lead to no route.
  for (const char* target : {"/v1/unknown", "/", "/v1/tabs/", "/v1/tabs//read", "/v1/tabs/a/b/read", "/v1/tabs/x",
                             "/v1/tabs/x/list", "/v1/status/", "/V1/STATUS", "/v2/status"}) {
    auto res = get(target, {auth()});
    EXPECT_EQ(res.status, 404) << target;
    EXPECT_EQ(res.body, "") << target;
  }
  struct Case {
    const char* method;
    const char* target;
  };
  // Here the path exists but the method does not fit. HEAD is not served as a GET, OPTIONS gets no
  // preflight answer, and the POSTs without a content type get 405 and not 415, so the method is
  // judged before the body.
  for (auto [method, target] : std::vector<Case>{{"DELETE", "/v1/tabs"},
                                                 {"POST", "/v1/status"},
                                                 {"PUT", "/v1/presets"},
                                                 {"GET", "/v1/tabs/x/send"},
                                                 {"GET", "/v1/layout/open"},
                                                 {"POST", "/v1/tabs/1/read"},
                                                 {"HEAD", "/v1/status"},
                                                 {"OPTIONS", "/v1/tabs"}}) {
    auto res = http_request(server.port, method, target, {auth(), "Origin: http://evil.example"});
    EXPECT_EQ(res.status, 405) << method << " " << target;
    EXPECT_EQ(res.body, "") << method << " " << target;
  }
  auto res = get("/v1/tabs", {auth(), "Origin: http://evil.example"});
  // Searching backwards from position 0 can only match at the very start, so npos means that the
  // name does not begin with the prefix.
  for (const auto& [name, value] : res.headers)
    EXPECT_EQ(name.rfind("Access-Control-", 0), std::string::npos) << "no cross-origin header: " << name;
}

// Follows the order of refusals ahead of the token check: content type, then body size, then
// selector decoding. Most requests here carry no token, and a 401 in place of the expected status
// would mean that the token check had moved forward.
TEST_F(ControlServerTest, BodiesThatCannotBeReadAreRefusedInPlainTextBeforeTheToken) {
  const std::string plain = "text/plain; charset=utf-8";
  // No or a wrong content type: 415, with or without a token.
  for (const std::vector<std::string>& headers :
       {std::vector<std::string>{auth()}, {auth(), "Content-Type: text/plain"}, {"Content-Type: application/xml"},
        {"Content-Type: application/jsonx"}, {"Content-Type: json"}, {"Content-Type: application/json; charset"}}) {
    // The body is valid JSON, so the header alone decides. A longer subtype such as jsonx, a bare
    // "json" and a charset parameter without a value are all refused.
    auto res = post("/v1/tabs/1/key", R"({"key":"enter"})", headers);
    EXPECT_EQ(res.status, 415);
    EXPECT_EQ(res.body, "Expected request with `Content-Type: application/json`");
    EXPECT_EQ(res.header("Content-Type"), plain);
  }
  // Over 2 MiB: 413, announced by Content-Length or sent in chunks.
  std::string big(2 * 1024 * 1024 + 1, ' ');
  // The body is 2 * 1024 * 1024 + 1 = 2097153 bytes, one more than the limit allows.
  auto res = post("/v1/tabs", big, {"Content-Type: application/json"});
  EXPECT_EQ(res.status, 413);
  EXPECT_EQ(res.body, "Failed to buffer the request body: length limit exceeded");
  EXPECT_EQ(res.header("Content-Type"), plain);
  {
    HttpConnection c(server.port);
    std::string chunk(1024 * 1024, ' ');
    std::string raw =
        "POST /v1/tabs HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
    // Chunk sizes are hexadecimal: 100000 is 1048576, the length of the chunk string. Two chunks
    // reach exactly 2 MiB, which is still allowed, so the limit is passed in the third. The server
    // has to count bytes as they come, as no total is announced.
    for (int i = 0; i < 3; ++i) raw += "100000\r\n" + chunk + "\r\n";
    raw += "0\r\n\r\n";
    c.send_raw(raw);
    auto chunked = c.read_response();
    EXPECT_EQ(chunked.status, 413);
    EXPECT_EQ(chunked.body, "Failed to buffer the request body: length limit exceeded");
  }
  // Exactly 2 MiB is within the limit (and then read as JSON).
  std::string limit(2 * 1024 * 1024, ' ');
  // Spaces between the braces are JSON whitespace, so this is a well-formed empty object of
  // 2097152 bytes.
  limit[0] = '{';
  limit[limit.size() - 1] = '}';
  // Only 413 is ruled out, because the empty object still has to pass the later checks, which are
  // not the subject here.
  res = post("/v1/presets/run", limit, {"Content-Type: application/json", "Expect: 100-continue"});
  EXPECT_NE(res.status, 413);
  // A selector that is not UTF-8 once decoded.
  res = post_json("/v1/tabs/%FF%FE/key", R"({"key":"enter"})");
  EXPECT_EQ(res.status, 400);
  EXPECT_EQ(res.body, "Invalid URL: Invalid UTF-8 in `selector`");
  EXPECT_EQ(res.header("Content-Type"), plain);
  EXPECT_TRUE(telemetry().empty());
}

// The requests carry no token, so a 400 proves that the query was parsed first, and the closing
// 401 proves that parsing succeeded and the token check came next.
TEST_F(ControlServerTest, ReadQueryIsReadBeforeTheToken) {
  struct Case {
    std::string query;
    std::string body;
  };
  // %2B decodes to a plus sign: alone it has no digits and fails, while "+12" in the last request
  // is accepted. 18446744073709551616 is 2^64, one above the largest unsigned 64-bit value.
  for (const auto& c : std::vector<Case>{
           {"?chars=200&chars=300", "Failed to deserialize query string: duplicate field `chars`"},
           {"?lines=", "Failed to deserialize query string: cannot parse integer from empty string"},
           {"?chars=-1", "Failed to deserialize query string: invalid digit found in string"},
           {"?chars=%2B", "Failed to deserialize query string: invalid digit found in string"},
           {"?lines=18446744073709551616", "Failed to deserialize query string: number too large to fit in target type"},
       }) {
    auto res = get("/v1/tabs/active/read" + c.query);
    EXPECT_EQ(res.status, 400) << c.query;
    EXPECT_EQ(res.body, c.body) << c.query;
  }
  // A readable query goes on to the token check.
  EXPECT_EQ(get("/v1/tabs/active/read?from=top&foo=1&chars=%2B12").status, 401);
}

// Compares whole bodies, so the order of the JSON keys is fixed as well. The four authorised
// requests, status, tabs, tabs and status, must leave exactly four events in that order, so adding
// a request in between shifts the indexes checked at the end.
TEST_F(ControlServerTest, StatusAndTabListShapesOrderAndTelemetry) {
  auto status = get_authed("/v1/status");
  ASSERT_EQ(status.status, 200);
  EXPECT_EQ(status.header("Content-Type"), "application/json");
  // The path is pasted into the expected JSON unescaped, which holds only while the base directory
  // has no quotes, backslashes or control characters.
  const std::string file = (state->base_dir() / kConnectionFileName).string();
  EXPECT_EQ(status.body, R"({"ok":true,"baseUrl":")" + server.base_url + R"(","infoPath":")" + file +
                             R"(","connectedTabs":0,"instanceId":")" + state->instance_id() +
                             R"(","windowLabel":"main"})");
  EXPECT_EQ(status.body.find(state->auth_token()), std::string::npos);
  EXPECT_EQ(get_authed("/v1/tabs").body, R"({"tabs":[]})");

  // beta (active, PTY 5), Alpha (PTY 9), alpha (PTY 2) list as beta, alpha, Alpha.
  state->session.register_spawned_tab(5, "/bin/bash");
  state->session.register_spawned_tab(9, "/bin/zsh");
  state->session.register_spawned_tab(2, "");
  // Six bytes but five characters, since é takes two bytes in UTF-8. The list must report
  // storedOutputChars as 5, so it counts characters and not bytes.
  state->session.append_tab_output(2, "h\xC3\xA9llo");
  state->session.record_tab_input(9, "ls\r");
  // The titles separate the sorting rules. The active tab comes first although "beta" sorts last;
  // the other two are equal apart from case, and "alpha" with PTY 2 precedes "Alpha" with PTY 9,
  // where plain byte order would put the capital first.
  state->session.with_tabs([](auto& tabs) {
    tabs.at(5).title = "beta";
    tabs.at(5).tab_id = "t5";
    tabs.at(5).is_active = true;
    tabs.at(9).title = "Alpha";
    tabs.at(2).title = "alpha";
    // Overwrites the times after the last change to the tabs, so the expected values are known:
    // 1005, 1002 and 1009.
    for (auto& [id, tab] : tabs) tab.last_updated_at_ms = 1000 + id;
  });
  auto tabs = get_authed("/v1/tabs");
  ASSERT_EQ(tabs.status, 200);
  EXPECT_EQ(tabs.body,
            R"({"tabs":[)"
            R"({"tabId":"t5","ptyId":5,"title":"beta","shell":"/bin/bash","isActive":true,"storedOutputChars":0,"outputTruncated":false,"lastInput":"","lastUpdatedAtMs":1005},)"
            R"({"tabId":"","ptyId":2,"title":"alpha","shell":"","isActive":false,"storedOutputChars":5,"outputTruncated":false,"lastInput":"","lastUpdatedAtMs":1002},)"
            R"({"tabId":"","ptyId":9,"title":"Alpha","shell":"/bin/zsh","isActive":false,"storedOutputChars":0,"outputTruncated":false,"lastInput":"ls\r","lastUpdatedAtMs":1009}]})");
  EXPECT_NE(get_authed("/v1/status").body.find(R"("connectedTabs":3,)"), std::string::npos);

  auto events = telemetry();
  // Stops the test on a wrong count, because the indexing below would otherwise run past the end.
  ASSERT_EQ(events.size(), 4u);
  for (const auto& e : events) EXPECT_EQ(e.label, "main");
  EXPECT_EQ(events[0].payload, (nlohmann::json{{"name", "control_cli_status"},
                                               {"props", {{"surface", "control-cli"}, {"tabCount", 0}}}}));
  EXPECT_EQ(events[1].payload, (nlohmann::json{{"name", "control_cli_tabs"},
                                               {"props", {{"surface", "control-cli"}, {"tabCount", 0}}}}));
  EXPECT_EQ(events[2].payload["props"]["tabCount"], 3);
  EXPECT_EQ(events[3].payload, (nlohmann::json{{"name", "control_cli_status"},
                                               {"props", {{"surface", "control-cli"}, {"tabCount", 3}}}}));
}

// Changes the connection file under a running server to show that status takes its values from
// disk each time, while the tab list does not depend on the file.
TEST_F(ControlServerTest, StatusReadsTheFileOnEveryRequest) {
  const auto path = state->base_dir() / kConnectionFileName;
  {
    // The enclosing block closes the stream and so flushes it before the request is made. The
    // unknown "extra" key must not stop the file from being read.
    std::ofstream out(path, std::ios::trunc);
    out << R"({"authToken":"x","updatedAtMs":1,"baseUrl":"http://127.0.0.1:1","extra":[1]})";
  }
  EXPECT_NE(get_authed("/v1/status").body.find(R"("baseUrl":"http://127.0.0.1:1")"), std::string::npos);

  std::filesystem::remove(path);
  auto res = get_authed("/v1/status");
  EXPECT_EQ(res.status, 500);
  EXPECT_EQ(res.body, R"({"error":"No such file or directory"})");
  EXPECT_EQ(get_authed("/v1/tabs").status, 200);
  // Only the tab list was counted.
  auto events = telemetry();
  // Event 0 is the first, successful status request and event 1 the tab list. The status request
  // that failed with 500 left none.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].payload["name"], "control_cli_tabs");
}

TEST(ControlServerInterim, RoutesWithoutAHandlerAnswer501AfterTheToken) {
  // A router with no handlers at all, served for real.
  TestApp app;
  auto router = std::make_shared<hm::control_api::Router>("tok");
  // std::get throws if binding gave the other alternative, so a failed bind ends the test here and
  // not in a confusing connection error.
  auto bound = std::get<hm::control_api::BoundListener>(hm::control_api::bind_loopback_listener());
  boost::asio::co_spawn(app.runtime().executor(), hm::control_api::serve_control_api(bound.fd, router),
                        boost::asio::detached);
  // Each target is asked twice: without a token it gives 401, with one 501. A caller without the
  // token therefore cannot learn which routes have a handler.
  for (const char* target : {"/v1/presets", "/v1/tabs/active/read", "/v1/status"}) {
    EXPECT_EQ(http_request(bound.port, "GET", target).status, 401) << target;
    auto res = http_request(bound.port, "GET", target, {"Authorization: Bearer tok"});
    EXPECT_EQ(res.status, 501) << target;
    EXPECT_EQ(res.body, "");
  }
  std::string body = R"({"name":"x"})";
  auto res = http_request(bound.port, "POST", "/v1/tabs", {"Authorization: Bearer tok", "Content-Type: application/json"},
                          &body);
  EXPECT_EQ(res.status, 501);
  // An unfinished object sent without a token gives 400, so parsing the body precedes both the
  // token check and the 501.
  body = "{";
  res = http_request(bound.port, "POST", "/v1/tabs", {"Content-Type: application/json"}, &body);
  EXPECT_EQ(res.status, 400) << "the body is read before the interim answer";
}

TEST_F(ControlServerTest, KeepAliveHttp10AndMalformedRequests) {
  HttpConnection c(server.port);
  std::string one = "GET /v1/tabs HTTP/1.1\r\nHost: x\r\n" + auth() + "\r\n\r\n";
  // Both requests go out in one write. The server must keep the bytes left after the first head
  // and answer them as the next request on the same connection.
  c.send_raw(one + one);
  EXPECT_EQ(c.read_response().status, 200);
  EXPECT_EQ(c.read_response().status, 200);
  // Sent without a token on the connection already used twice: the unknown path gives 404 and not
  // 401, and the connection is still open.
  c.send_raw("GET /nothing HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_EQ(c.read_response().status, 404);

  HttpConnection old(server.port);
  // HTTP/1.0 needs no Host header and does not keep the connection alive by default, so the server
  // answers and then closes.
  old.send_raw("GET /v1/tabs HTTP/1.0\r\n" + auth() + "\r\n\r\n");
  auto res = old.read_response();
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(res.body, R"({"tabs":[]})");
  EXPECT_TRUE(old.closed_by_peer(2000));

  HttpConnection bad(server.port);
  bad.send_raw("NOT HTTP AT ALL\r\n\r\n");
  EXPECT_EQ(bad.read_response().status, 400);
}

// A server of its own on a router whose status route is the test's.
class OwnServer {
 public:
  // Installs the handler before serving starts, so no request can find the status route empty. The
  // port is chosen when the listener is bound, and callers read it from the member afterwards.
  explicit OwnServer(hm::control_api::RouteHandler status, hm::control_api::ServerOptions options = {}) {
    auto router = std::make_shared<hm::control_api::Router>("token");
    router->set_handler(hm::control_api::RouteId::status, std::move(status));
    auto bound = std::get<hm::control_api::BoundListener>(hm::control_api::bind_loopback_listener());
    port = bound.port;
    boost::asio::co_spawn(app.runtime().executor(), hm::control_api::serve_control_api(bound.fd, router, options),
                          boost::asio::detached);
  }
  // CLOSE_WAIT is the TCP state of a socket whose peer has finished while its own side has not yet
  // closed. A count that stays above 0 means that the server still holds a connection its client
  // has left.
  int close_wait() const { return close_wait_count(port); }
  TestApp app;
  uint16_t port = 0;
};

// Has no Authorization header. The tests below expect the handler's 204 for it all the same, so
// they rely on the request reaching the installed handler without a token.
const std::string kStatusRequest = "GET /v1/status HTTP/1.1\r\nHost: x\r\n\r\n";

// Polls every 10 ms and gives up after the limit. The condition is tested before the clock, so it
// runs at least once even with a limit of zero. It runs on the calling thread and must do its own
// locking.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Covers three ways of not delivering a whole head: half of one, nothing at all, and silence after
// an answered request. The 200 ms limit replaces the 10 s default to keep the test short.
TEST(ControlServerTimeLimit, AConnectionWithoutAWholeRequestHeadIsClosed) {
  hm::control_api::ServerOptions defaults;
  EXPECT_EQ(defaults.header_timeout, std::chrono::seconds(10));
  hm::control_api::ServerOptions options;
  options.header_timeout = std::chrono::milliseconds(200);
  OwnServer server([](const hm::control_api::RouteRequest&) -> boost::asio::awaitable<hm::control_api::HttpAnswer> {
    co_return hm::control_api::empty_answer(204);
  }, options);
  HttpConnection half(server.port);
  half.send_raw("GET /v1/status HTTP/1.1\r\nHost:");
  HttpConnection silent(server.port);
  // A kept-alive connection gets the same time for its next request head.
  HttpConnection kept(server.port);
  kept.send_raw(kStatusRequest);
  EXPECT_EQ(kept.read_response().status, 204);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_TRUE(half.closed_by_peer(3000));
  EXPECT_TRUE(silent.closed_by_peer(3000));
  EXPECT_TRUE(kept.closed_by_peer(3000));
  // All three waits together must stay under 2 s. That leaves ample room over 200 ms but is well
  // below the 10 s default, so a server that ignored the option would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
}

// The client leaves while its route waits: the route's wait ends at once with the
// cancellation, nothing is answered and the server's socket is closed (no CLOSE_WAIT).
// A client that stays, and sends its next request early, gets both answers.
TEST(ControlServerClientGone, TheRouteIsCancelledAndTheSocketClosed) {
  struct Seen {
    std::mutex mutex;
    // Gets one entry as each route call finishes its wait, so its size counts finished calls and
    // its last entry belongs to the latest one.
    std::vector<bool> cancelled;
  };
  auto seen = std::make_shared<Seen>();
  // The captured pointer lives in the lambda object and not in the coroutine frame, so the stored
  // handler has to outlive every call still waiting.
  OwnServer server([seen](const hm::control_api::RouteRequest& request)
                       -> boost::asio::awaitable<hm::control_api::HttpAnswer> {
    const bool wait_long = hm::control_api::find_header(*request.headers, "x-wait") != nullptr;
    // The 60 s wait is far longer than the 5 s that the test allows, so only cancellation can end
    // it in time. The 200 ms wait is long enough for a second request to arrive while the first is
    // still being handled.
    co_await hm::control_api::steady_route_clock().sleep_ms(wait_long ? 60'000 : 200, request.cancel.get());
    {
      std::lock_guard lock(seen->mutex);
      seen->cancelled.push_back(request.cancel->cancelled());
    }
    co_return hm::control_api::empty_answer(204);
  });
  auto seen_count = [&] {
    std::lock_guard lock(seen->mutex);
    return seen->cancelled.size();
  };

  for (const char* how : {"closed", "reset"}) {
    SCOPED_TRACE(how);
    const size_t before = seen_count();
    {
      HttpConnection leaving(server.port);
      leaving.send_raw("GET /v1/status HTTP/1.1\r\nHost: x\r\nX-Wait: 1\r\n\r\n");
      // Gives the request time to reach the route. A client that left sooner might be gone before
      // there was a wait to cancel.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (std::string(how) == "reset") leaving.reset_on_close();
    }
    auto t0 = std::chrono::steady_clock::now();
    // Must be an ASSERT: if no call had finished, taking the last entry below would read an empty
    // vector.
    ASSERT_TRUE(eventually([&] { return seen_count() == before + 1; })) << "the route still waits";
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(2));
    EXPECT_TRUE(seen->cancelled.back());
    EXPECT_TRUE(eventually([&] { return server.close_wait() == 0; })) << "the server kept the socket";
  }

  HttpConnection pipelined(server.port);
  // The second request arrives while the first route waits. Incoming bytes must not be mistaken
  // for the client leaving, nor be lost while the server watches the socket.
  pipelined.send_raw(kStatusRequest + kStatusRequest);
  EXPECT_EQ(pipelined.read_response().status, 204);
  EXPECT_EQ(pipelined.read_response().status, 204);
  std::lock_guard lock(seen->mutex);
  EXPECT_FALSE(seen->cancelled.back());
}

// At the connection limit a new client takes the place of the one idle longest; when
// every connection is busy with a request the new one is closed at accept.
TEST(ControlServerLimits, ConnectionsBeyondTheLimit) {
  // The handler holds its requests until the test sets this promise, so the test decides how long
  // a connection counts as busy.
  auto gate = std::make_shared<std::promise<void>>();
  std::shared_future<void> open = gate->get_future().share();
  hm::control_api::ServerOptions options;
  options.max_connections = 2;
  OwnServer server([open](const hm::control_api::RouteRequest& request)
                       -> boost::asio::awaitable<hm::control_api::HttpAnswer> {
    if (hm::control_api::find_header(*request.headers, "x-wait")) {
      // Asks without blocking and then sleeps in the coroutine. A plain wait on the future would
      // block the executor's thread and could hold up the other connections.
      while (open.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        co_await hm::control_api::steady_route_clock().sleep_ms(10);
    }
    co_return hm::control_api::empty_answer(204);
  }, options);

  HttpConnection oldest(server.port);
  // The pauses give the connections clearly different idle times, so it is certain which one has
  // to go when the third client arrives at a limit of 2.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  HttpConnection younger(server.port);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  HttpConnection newcomer(server.port);
  newcomer.send_raw(kStatusRequest);
  EXPECT_EQ(newcomer.read_response().status, 204);
  EXPECT_TRUE(oldest.closed_by_peer(2000)) << "the longest idle connection stays";
  EXPECT_FALSE(younger.closed_by_peer(100));

  const std::string waiting = "GET /v1/status HTTP/1.1\r\nHost: x\r\nX-Wait: 1\r\n\r\n";
  younger.send_raw(waiting);
  newcomer.send_raw(waiting);
  // Lets both requests reach the route before the next client connects. With an idle connection
  // left, that client would take its place and not be refused.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  HttpConnection refused(server.port);
  EXPECT_TRUE(refused.closed_by_peer(2000)) << "a connection beyond the busy limit was served";
  // Both held requests finish after their next 10 ms poll, and their 204s show that refusing the
  // extra client did not disturb them.
  gate->set_value();
  EXPECT_EQ(younger.read_response().status, 204);
  EXPECT_EQ(newcomer.read_response().status, 204);
}

TEST(ControlServerAdopt, AListenerThatCannotBeAdoptedIsReported) {
  TestApp app;
  std::promise<std::string> printed;
  hm::control_api::ServerOptions options;
  // A promise can be set only once and a second call would throw, so the test relies on a single
  // line being printed.
  options.print_error = [&](const std::string& line) { printed.set_value(line); };
  auto router = std::make_shared<hm::control_api::Router>("t");
  // -1 is never a valid descriptor, so adopting it fails without a real socket having to be
  // broken.
  boost::asio::co_spawn(app.runtime().executor(), hm::control_api::serve_control_api(-1, router, options),
                        boost::asio::detached);
  auto future = printed.get_future();
  // Getting the value would wait without limit if nothing were printed, so the test stops here
  // after 5 s. It does not matter whether the line was printed before the future was taken, since
  // the promise keeps the value.
  ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  // Only the start is compared, because the text after the bar is the error's own description.
  EXPECT_EQ(future.get().rfind("[control-api:error] failed to adopt listener | ", 0), 0u);
}

}  // namespace
}  // namespace hm::test

namespace hm::test {
namespace {

// Separates three outcomes: a syntax error gives 400, well-formed JSON of the wrong shape gives
// 422, and a readable body goes on to the token check and the route.
TEST_F(ControlServerTest, BodyReadingRulesOnTheRealRoutes) {
  const std::string parse = "Failed to parse the request body as JSON: ";
  const std::string shape = "Failed to deserialize the JSON body into the target type: ";
  struct Case {
    std::string target;
    std::string body;
    int status;        // with the right token; 0: read and handed to the route
    std::string text;  // the whole plain-text answer, or a prefix when it ends in "..."
  };
  // Columns count from 1 and point at the last character read when the error was found. In
  // {"text":"ls","enter":null} the value null ends at column 25; for a repeated key it is the
  // closing quote of the second "text", column 18. An empty body gives column 0. Null is accepted
  // for delayMs but not for enter, and an array fills the fields by position, so ["enter"] is a
  // valid key request.
  const std::vector<Case> cases = {
      {"/v1/tabs/1/send", R"({"text":"ls","unknown":{"deep":[1,2]}})", 0, ""},
      {"/v1/tabs/1/send", R"({"text":"ls","delayMs":null})", 0, ""},
      {"/v1/tabs/1/send", R"({"text":"ls","enter":null})", 422,
       shape + "enter: invalid type: null, expected a boolean at line 1 column 25"},
      {"/v1/tabs/1/run", R"({"quietMs":1.5})", 422,
       shape + "quietMs: invalid type: floating point `1.5`, expected u64 at line 1 column 14"},
      {"/v1/tabs/1/run", R"({"chars":-4})", 422, shape + "chars: invalid value: integer `-4`, expected u64 at line 1 column 11"},
      {"/v1/tabs/1/run", R"({"text":"a","text":"b"})", 422, shape + "duplicate field `text` at line 1 column 18"},
      {"/v1/tabs/1/key", "{}", 422, shape + "missing field `key` at line 1 column 2"},
      {"/v1/tabs/1/key", R"(["enter"])", 0, ""},
      {"/v1/tabs/1/key", R"("enter")", 422,
       shape + "invalid type: string \"enter\", expected struct ControlKeyRequest at line 1 column 7"},
      {"/v1/tabs/1/key", "{", 400, parse + "EOF while parsing an object at line 1 column 1"},
      {"/v1/tabs/1/key", "", 400, parse + "EOF while parsing a value at line 1 column 0"},
      {"/v1/tabs/1/key", R"({"key":"a"} x)", 400, parse + "trailing characters at line 1 column 13"},
      {"/v1/tabs/1/rename", R"({"name":"x"})", 0, ""},
      // (Bodies the route refuses before asking the main window, which does not exist here.)
      {"/v1/tabs", R"({"name":" ","shell":null,"cwd":"/tmp"})", 0, ""},
      {"/v1/layout/open", R"({"names":["a"],"layout":{"grid":null}})", 0, ""},
      {"/v1/layout/open", R"({"names":["a","b"],"layout":"Grid"})", 422,
       shape + "layout: unknown variant `Grid`, expected one of `horizontal`, `vertical`, `grid` at line 1 column 34"},
      {"/v1/layout/open", R"({"names":["a",2],"layout":"grid"})", 422,
       shape + "names[1]: invalid type: integer `2`, expected a string at line 1 column 15"},
      {"/v1/presets/run", R"({"label":"Build","tab":null})", 0, ""},
  };
  for (const auto& c : cases) {
    auto res = post_json(c.target, c.body);
    if (c.status == 0) {
      // The route's own answer: not a plain-text refusal of the HTTP layer.
      EXPECT_NE(res.header("Content-Type"), "text/plain; charset=utf-8") << c.target << " " << c.body << " -> " << res.body;
      // The same body without a token must give 401: it was read without complaint, and only then
      // was the token missed.
      EXPECT_EQ(post_json(c.target, c.body, false).status, 401) << c.target << " " << c.body;
      continue;
    }
    EXPECT_EQ(res.status, c.status) << c.target << " " << c.body << " -> " << res.body;
    {
      EXPECT_EQ(res.body, c.text) << c.target << " " << c.body;
      EXPECT_EQ(res.header("Content-Type"), "text/plain; charset=utf-8");
      // The refusal comes before the token: the same answer without one.
      auto untokened = post_json(c.target, c.body, false);
      EXPECT_EQ(untokened.status, c.status);
      EXPECT_EQ(untokened.body, res.body);
    }
  }
}

}  // namespace
}  // namespace hm::test
