// POST /v1/tabs/:selector/send and POST /v1/tabs/:selector/key.

#include "control_api/auth.h"
#include "control_api/http_readers.h"
#include "control_api/payload.h"
#include "control_api/route_text.h"
#include "control_api/selectors.h"
#include "control_api/terminal_routes.h"

namespace hm::control_api {

namespace {

using hm::control::ControlTabState;

// The record the selector names now, as a summary, or the 400 of its message.
std::variant<hm::control::ControlTabSummary, ControlApiError> summarize_again(hm::control::ControlSession& session,
                                                                             const std::string& selector) {
  // A failed lookup leaves its message in the string alternative, which becomes the text of the
  // 400. Otherwise the summary is built from the record found by this lookup, so it carries
  // changes made since the route's first one.
  auto resolved = resolve_tab_selector(session, selector);
  if (auto* message = std::get_if<std::string>(&resolved)) return ControlApiError{400, *message};
  return hm::control::summarize_session_tab(std::get<ControlTabState>(resolved));
}

}  // namespace

// Token, selector, delivery mode, delay and payload are checked in that order, and each failure
// returns before a writer exists, so a request refused by these checks has typed nothing. Only
// then are the bytes typed, the input recorded and the tab summarized afresh for the answer.
boost::asio::awaitable<HttpAnswer> handle_send_to_tab(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& body = std::get<ControlSendRequest>(request.body);

  auto resolved = resolve_tab_selector(state.session, request.selector);
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  // The id is copied out so that typing and recording both stay with the terminal found here, even
  // if the selector names another record by the time the typing ends.
  const uint32_t pty_id = std::get<ControlTabState>(resolved).pty_id;

  auto mode = parse_delivery_mode(body.delivery);
  if (auto* error = std::get_if<ControlApiError>(&mode)) co_return write_control_error(*error);
  auto delay = resolve_delay_ms(body.delay_ms);
  if (auto* error = std::get_if<ControlApiError>(&delay)) co_return write_control_error(*error);
  auto payload_or = resolve_payload_source(body.text, body.payload_base64);
  if (auto* error = std::get_if<ControlApiError>(&payload_or)) co_return write_control_error(*error);
  ResolvedPayload payload = std::move(std::get<ResolvedPayload>(payload_or));
  // Enter goes in before the size is taken below, so whatever append_enter adds to the bytes is
  // typed with them and counted in bytes_sent.
  if (body.enter) append_enter(payload);

  const DeliveryMode delivery = std::get<DeliveryMode>(mode);
  const uint64_t bytes_sent = payload.bytes.size();
  PtyTerminalWriter writer(state.pty_manager(), request.cancel);
  // The coroutine is suspended here while the bytes go out, so session state read earlier may be
  // stale afterwards. A returned message ends the route with 500, and neither the input record nor
  // the telemetry event is made.
  if (auto failed = co_await type_slowly(writer, pty_id, payload.bytes, std::get<uint64_t>(delay), delivery,
                                         steady_route_clock(), request.cancel.get()))
    co_return write_control_error({500, *failed});
  // The terminal was given payload.bytes, while the session remembers payload.text. This must come
  // before the summary below for the summary to see the new input.
  state.session.record_tab_input(pty_id, payload.text);
  context.telemetry->emit("control_cli_send", {{"delivery", delivery_mode_name(delivery)},
                                               {"payloadSource", payload.source},
                                               {"bytesSent", bytes_sent}});

  // A selector that stopped resolving during the typing is answered with 400 here, although the
  // bytes have already gone out.
  auto summary = summarize_again(state.session, request.selector);
  if (auto* error = std::get_if<ControlApiError>(&summary)) co_return write_control_error(*error);
  co_return write_control_result(ControlActionResult{std::get<hm::control::ControlTabSummary>(summary),
                                                     "Sent payload to terminal.", delivery_mode_name(delivery),
                                                     bytes_sent});
}

// Trimming and lower-casing come first, so " Ctrl+C " becomes "ctrl+c" and gives 0x03. The control
// codes are the letter's low five bits: 'z' is 0x7A, and 0x7A & 0x1F is 0x1A. An empty or unlisted
// name gives nullopt, which the key route turns into a 400.
std::optional<char> control_key_byte(std::string_view key) {
  const std::string name = ascii_lower(trim_white_space(key));
  if (name == "ctrl+c" || name == "^c") return '\x03';
  if (name == "ctrl+d" || name == "^d") return '\x04';
  if (name == "ctrl+z" || name == "^z") return '\x1A';
  if (name == "tab") return '\x09';
  if (name == "esc" || name == "escape") return '\x1B';
  // Enter is a carriage return, the byte a terminal keyboard sends, not a line feed.
  if (name == "enter" || name == "return") return '\x0D';
  return std::nullopt;
}

boost::asio::awaitable<HttpAnswer> handle_send_key(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  const auto& key = std::get<ControlKeyRequest>(request.body).key;

  auto resolved = resolve_tab_selector(state.session, request.selector);
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  const uint32_t pty_id = std::get<ControlTabState>(resolved).pty_id;

  // Request texts are valid UTF-8 (the reader refuses anything else); checked all the same.
  auto byte = is_valid_utf8(key) ? control_key_byte(key) : std::nullopt;
  if (!byte) co_return write_control_error({400, "Unsupported key '" + key + "'."});

  PtyTerminalWriter writer(state.pty_manager(), request.cancel);
  // The same one-byte string is written to the terminal and then recorded as the tab's input.
  const std::string bytes(1, *byte);
  if (auto failed = co_await writer.write(pty_id, bytes)) co_return write_control_error({500, *failed});
  state.session.record_tab_input(pty_id, bytes);
  context.telemetry->emit("control_cli_key", nlohmann::ordered_json::object());

  auto summary = summarize_again(state.session, request.selector);
  if (auto* error = std::get_if<ControlApiError>(&summary)) co_return write_control_error(*error);
  // The message repeats the key as the client spelled it, not the trimmed name. The two empty
  // members are the delivery name and byte count, which only the send route fills.
  co_return write_control_result(
      ControlActionResult{std::get<hm::control::ControlTabSummary>(summary), "Sent key '" + key + "'.", {}, {}});
}

}  // namespace hm::control_api
