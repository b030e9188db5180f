// GET /v1/tabs/:selector/read: recent output of a tab, by characters or by lines.

#include "control_api/auth.h"
#include "control_api/route_text.h"
#include "control_api/selectors.h"
#include "control_api/terminal_routes.h"

namespace hm::control_api {

// Applies only when the query gives neither chars nor lines.
inline constexpr uint64_t kDefaultReadChars = 8'000;

boost::asio::awaitable<HttpAnswer> handle_read_tab(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  auto resolved = resolve_tab_selector(state.session, request.selector);
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  const auto& record = std::get<hm::control::ControlTabState>(resolved);

  const ControlReadQuery& query = request.query;
  // Checked after the selector, so an unknown tab is reported first when both are wrong.
  if (query.chars && query.lines) co_return write_control_error({400, "Choose either chars or lines, not both."});
  // "top", "TOP" and "Top" all match. Another value is not refused; it leaves from_top false, just
  // like an absent one.
  const bool from_top = query.from && query.from->size() == 3 && ascii_lower(*query.from) == "top";

  std::string text;
  if (query.lines) {
    text = select_lines(record.output.text(), *query.lines, from_top);
  } else {
    // value_or replaces only an absent value, so chars=0 stays 0 and does not become 8000. Reading
    // from the top works on the whole output text, the other case asks the output buffer for its
    // tail.
    const uint64_t n = query.chars.value_or(kDefaultReadChars);
    if (from_top) text = first_chars(record.output.text(), n);
    else text = record.output.last_chars(static_cast<size_t>(n));
  }

  nlohmann::ordered_json answer;
  answer["tab"] = hm::control::summarize_session_tab(record).to_json();
  answer["text"] = std::move(text);
  co_return json_answer(answer);
}

}  // namespace hm::control_api
