// POST /v1/tabs/:selector/run: type a command, then wait for its output to settle.

#include "control_api/auth.h"
#include "control_api/payload.h"
#include "control_api/route_text.h"
#include "control_api/run_wait.h"
#include "control_api/selectors.h"
#include "control_api/terminal_routes.h"

namespace hm::control_api {

namespace {

// Every check of the request before the selector, in the route's order; the payload then
// carries neither trailing line ends (text) nor the Enter.
struct CheckedRun {
  DeliveryMode delivery = DeliveryMode::raw;
  uint64_t delay_ms = kDefaultDelayMs;
  ResolvedPayload payload;
  RunWaitSettings wait;
};

// Stops at the first failed check, so a body with several faults reports only the earliest.
// Nothing is written to a tab here, which lets the route refuse a bad request without side
// effects.
std::variant<CheckedRun, ControlApiError> check_run_request(const ControlRunRequest& body) {
  CheckedRun run;
  auto mode = parse_delivery_mode(body.delivery);
  if (auto* error = std::get_if<ControlApiError>(&mode)) return *error;
  run.delivery = std::get<DeliveryMode>(mode);
  auto delay = resolve_delay_ms(body.delay_ms);
  if (auto* error = std::get_if<ControlApiError>(&delay)) return *error;
  run.delay_ms = std::get<uint64_t>(delay);
  auto payload = resolve_payload_source(body.text, body.payload_base64);
  if (auto* error = std::get_if<ControlApiError>(&payload)) return *error;
  run.payload = std::move(std::get<ResolvedPayload>(payload));

  // Base64 payloads are judged by their text form too, so one that decodes to blanks is refused.
  // This comes before the trimming below.
  if (run.payload.bytes.empty() || trim_white_space(run.payload.text).empty())
    return ControlApiError{400, "Run payload is required."};
  // Trailing line ends are dropped so that the Enter added later is the only one: "ls\r\n" becomes
  // "ls", then "ls\r". Bytes are copied from the trimmed text to keep the two equal. A base64
  // payload keeps its line ends exactly as decoded.
  if (run.payload.source == "text") {
    std::string& text = run.payload.text;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    run.payload.bytes = text;
  }

  // An out-of-range character count is adjusted, not refused: 0 becomes 1, and anything above
  // kMaxRunChars becomes that limit. The answer reports the adjusted number.
  run.wait.chars = body.chars.value_or(kDefaultRunChars);
  if (run.wait.chars < 1) run.wait.chars = 1;
  if (run.wait.chars > kMaxRunChars) run.wait.chars = kMaxRunChars;
  run.wait.quiet_ms = body.quiet_ms.value_or(kDefaultQuietMs);
  run.wait.max_wait_ms = body.max_wait_ms.value_or(kDefaultMaxWaitMs);
  run.wait.interval_ms = body.interval_ms.value_or(kDefaultIntervalMs);
  // Unlike chars, a zero time is refused. An absent field has already taken its default above.
  if (run.wait.quiet_ms == 0) return ControlApiError{400, "quietMs must be greater than 0."};
  if (run.wait.max_wait_ms == 0) return ControlApiError{400, "maxWaitMs must be greater than 0."};
  if (run.wait.interval_ms == 0) return ControlApiError{400, "intervalMs must be greater than 0."};
  run.wait.wait_for_text = body.wait_for_text;
  run.wait.ignore_case = body.ignore_case;
  return run;
}

}  // namespace

// Checks the token, then the body, then the selector, and only then writes to the terminal and
// waits for the output. The context and request references must stay valid across these
// suspensions.
boost::asio::awaitable<HttpAnswer> handle_run_in_tab(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& body = std::get<ControlRunRequest>(request.body);

  auto checked = check_run_request(body);
  if (auto* error = std::get_if<ControlApiError>(&checked)) co_return write_control_error(*error);
  CheckedRun run = std::move(std::get<CheckedRun>(checked));

  auto resolved = resolve_tab_selector(state.session, request.selector);
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  const uint32_t pty_id = std::get<hm::control::ControlTabState>(resolved).pty_id;

  // Added after the check, because the trimming there would take it away again. Counting
  // afterwards makes bytesSent include it: "ls" with Enter counts 3.
  if (body.enter) append_enter(run.payload);
  const uint64_t bytes_sent = run.payload.bytes.size();
  PtyTerminalWriter writer(state.pty_manager(), request.cancel);
  // Raw delivery goes through this call as well, with the mode passed along. A write that fails is
  // a 500, while a refused selector is a 400.
  if (auto failed = co_await type_slowly(writer, pty_id, run.payload.bytes, run.delay_ms, run.delivery,
                                         steady_route_clock(), request.cancel.get()))
    co_return write_control_error({500, *failed});
  // Placed after the write so that failed input is not recorded, and before the wait so that the
  // input is recorded even when the wait ends in an error.
  state.session.record_tab_input(pty_id, run.payload.text);

  auto waited =
      co_await wait_for_run_completion(state.session, request.selector, run.wait, steady_route_clock(),
                                       request.cancel.get());
  if (auto* message = std::get_if<std::string>(&waited)) co_return write_control_error({400, *message});
  auto& done = std::get<RunCompletion>(waited);

  // Running out of time is not an error: the answer still has ok true and carries the text, and
  // timedOut tells the client what happened.
  const bool timed_out = done.end == RunEnd::timeout;
  context.telemetry->emit("control_cli_run", {{"timedOut", timed_out},
                                              {"completionReason", run_end_name(done.end)},
                                              {"waitForText", run.wait.wait_for_text.has_value()},
                                              {"delivery", delivery_mode_name(run.delivery)},
                                              {"payloadSource", run.payload.source},
                                              {"bytesSent", bytes_sent}});

  nlohmann::ordered_json answer;
  answer["ok"] = true;
  answer["tab"] = done.tab.to_json();
  answer["detail"] = "Ran payload on tab '" + request.selector + "'.";
  answer["delivery"] = delivery_mode_name(run.delivery);
  answer["bytesSent"] = bytes_sent;
  answer["text"] = std::move(done.text);
  answer["chars"] = run.wait.chars;
  answer["elapsedMs"] = done.elapsed_ms;
  answer["timedOut"] = timed_out;
  answer["stable"] = !timed_out;
  answer["completionReason"] = run_end_name(done.end);
  // The dereference relies on matched_text being reported only when waitForText was given. In the
  // other cases the key is still present, with null.
  answer["matchedText"] = done.end == RunEnd::matched_text ? nlohmann::ordered_json(*run.wait.wait_for_text)
                                                           : nlohmann::ordered_json(nullptr);
  co_return json_answer(answer);
}

}  // namespace hm::control_api
