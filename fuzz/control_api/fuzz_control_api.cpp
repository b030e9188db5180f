// The control server's request handling on arbitrary bytes: the HTTP parser, routing, the
// selector, query and body readers and the routes, over one in-memory
// connection. Every answer must be one the server may give: a known status, the empty
// bodies of 404/405/501, the exact token refusal, a JSON object for 200 and the JSON
// errors, and for the plain-text refusals one of their fixed beginnings. A 501 comes only
// from a route that has no handler yet: each is counted, and the output must hold exactly
// as many.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>

#include "control_api/auth.h"
#include "control_api/bridge.h"
#include "control_api/connection_file.h"
#include "control_api/routes.h"
#include "control_api/server.h"
#include "control_state/control_state.h"
#include "host/event_sink.h"

namespace {

namespace api = hm::control_api;

const std::string kToken(48, 'A');  // the seeds carry "Authorization: Bearer AAAA..."

// The main window, answering every bridge request at once (the routes' answer checks and
// summaries run; nothing waits for the bridge's deadline). Other events are dropped.
class AnsweringSink : public hm::host::EventSink {
 public:
  std::shared_ptr<hm::control::ControlState> state;
  std::optional<std::string> emit(std::string_view, nlohmann::json) override { return std::nullopt; }
  std::optional<std::string> emit_to(std::string_view, std::string_view event, nlohmann::json request) override {
    if (event != api::kBridgeEvent || !state) return std::nullopt;
    const nlohmann::json& p = request["payload"];
    nlohmann::json item = {{"tabId", "t1"}, {"ptyId", 3}, {"title", p.value("name", "x")}, {"shell", "sh"}};
    nlohmann::json answer = item;
    if (request["kind"] == "control:open-layout")
      answer = {{"layout", p["layout"]}, {"tabs", {item}}, {"activeTabId", "t1"}, {"visibleTabIds", {"t1"}}};
    (void)api::resolve_control_window_request(*state, request["requestId"], true, std::move(answer), std::nullopt);
    return std::nullopt;
  }
};

struct World {
  World() {
    char pattern[] = "/tmp/hm-fuzz-control-XXXXXX";
    dir = mkdtemp(pattern);
    state = std::make_shared<hm::control::ControlState>(nullptr, dir, kToken, "FUZZfuzz", nullptr);
    sink.state = state;
    api::write_connection_file(dir, {"http://127.0.0.1:1", kToken, 1});
    state->session.register_spawned_tab(3, "/bin/sh");
    state->session.append_tab_output(3, "hello\xC3\xA9");
    telemetry = std::make_shared<api::TelemetrySender>(sink, io.get_executor(), 8);
    router = api::build_control_router({state, telemetry, &sink});
    // Routes without a handler answer as the router does for them, and are counted.
    for (size_t i = 0; i < api::kRouteCount; ++i) {
      const auto id = static_cast<api::RouteId>(i);
      if (router->has_handler(id)) continue;
      router->set_handler(id, [this](const api::RouteRequest& request) -> boost::asio::awaitable<api::HttpAnswer> {
        if (auto refused = api::check_control_token(*request.headers, kToken)) co_return api::write_control_error(*refused);
        ++unbuilt_answers;
        co_return api::empty_answer(501);
      });
    }
  }
  size_t unbuilt_answers = 0;
  std::filesystem::path dir;
  AnsweringSink sink;
  boost::asio::io_context io;
  std::shared_ptr<hm::control::ControlState> state;
  std::shared_ptr<api::TelemetrySender> telemetry;
  std::shared_ptr<api::Router> router;
};

[[noreturn]] void fail(const char* why, std::string_view out) {
  fprintf(stderr, "oracle: %s\n--- answer ---\n%.*s\n", why, static_cast<int>(std::min<size_t>(out.size(), 4000)),
          out.data());
  abort();
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::string header(std::string_view head, std::string_view name) {
  size_t pos = 0;
  while ((pos = head.find("\r\n", pos)) != std::string_view::npos) {
    pos += 2;
    size_t end = head.find("\r\n", pos);
    std::string_view line = head.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && line.substr(0, colon).size() == name.size()) {
      bool same = true;
      for (size_t i = 0; i < name.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(name[i])))
          same = false;
      if (same) {
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        return std::string(value);
      }
    }
  }
  return "";
}

void check_answer(int status, std::string_view type, std::string_view body, std::string_view all) {
  static const std::string_view plain = "text/plain; charset=utf-8";
  switch (status) {
    case 100:
      return;
    case 404:
    case 405:
    case 501:
      if (!body.empty() || !type.empty()) fail("404/405/501 with a body", all);
      return;
    case 401:
      if (body != R"({"error":"Missing or invalid control API token."})") fail("401 body", all);
      return;
    case 413:
      if (type != plain || body != "Failed to buffer the request body: length limit exceeded") fail("413", all);
      return;
    case 415:
      if (type != plain || body != "Expected request with `Content-Type: application/json`") fail("415", all);
      return;
    case 422:
      if (type != plain || !starts_with(body, "Failed to deserialize the JSON body into the target type: "))
        fail("422", all);
      return;
    case 400:
      if (type.empty() && body.empty()) return;  // a request the HTTP parser could not read
      if (type == plain) {
        for (std::string_view prefix : {"Invalid URL: Invalid UTF-8 in `selector`", "Failed to deserialize query string: ",
                                        "Failed to parse the request body as JSON: ",
                                        "Failed to buffer the request body: "})
          if (starts_with(body, prefix)) return;
        fail("400 plain text without a known beginning", all);
      }
      [[fallthrough]];
    case 500: {
      if (type != "application/json") fail("JSON error without its type", all);
      auto doc = nlohmann::json::parse(body, nullptr, false);
      if (!doc.is_object() || doc.size() != 1 || !doc.contains("error") || !doc["error"].is_string())
        fail("error body is not {\"error\": text}", all);
      return;
    }
    case 200: {
      if (type != "application/json") fail("200 without JSON type", all);
      auto doc = nlohmann::json::parse(body, nullptr, false);
      if (!doc.is_object()) fail("200 body is not a JSON object", all);
      return;
    }
    default:
      fail("a status the server never gives", all);
  }
}

// Returns how many 501 answers the output holds.
size_t check_output(std::string_view out) {
  size_t not_implemented = 0;
  std::string_view rest = out;
  while (!rest.empty()) {
    if (!starts_with(rest, "HTTP/1.")) fail("not a response", out);
    size_t head_end = rest.find("\r\n\r\n");
    if (head_end == std::string_view::npos) fail("unterminated head", out);
    std::string_view head = rest.substr(0, head_end);
    int status = std::atoi(std::string(head.substr(9, 3)).c_str());
    std::string length = header(head, "Content-Length");
    size_t body_len = length.empty() ? 0 : std::stoul(length);
    if (status != 100 && length.empty()) fail("no Content-Length", out);
    if (head_end + 4 + body_len > rest.size()) fail("body shorter than its length", out);
    std::string_view body = rest.substr(head_end + 4, body_len);
    if (!header(head, "Access-Control-Allow-Origin").empty()) fail("a cross-origin header", out);
    check_answer(status, header(head, "Content-Type"), body, out);
    if (status == 501) ++not_implemented;
    rest.remove_prefix(head_end + 4 + body_len);
  }
  return not_implemented;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World world;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  world.unbuilt_answers = 0;
  std::string out = api::serve_bytes_in_memory(input, *world.router);
  if (check_output(out) != world.unbuilt_answers) fail("501 from a route that has a handler", out);
  world.io.poll();  // hand pending telemetry over
  world.io.restart();
  return 0;
}
