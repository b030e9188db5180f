// GET /v1/presets and POST /v1/presets/run.

#include <algorithm>

#include "control_api/auth.h"
#include "control_api/presets.h"
#include "control_api/payload.h"
#include "control_api/route_text.h"
#include "control_api/selectors.h"
#include "control_api/terminal_routes.h"

namespace hm::control_api {

// Both parameters are references held by a coroutine, so the caller must keep them alive until it
// finishes. The token is checked before the disk is touched.
boost::asio::awaitable<HttpAnswer> handle_list_presets(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  auto loaded = load_control_presets(state.base_dir());
  if (auto* message = std::get_if<std::string>(&loaded)) co_return write_control_error({500, *message});
  auto& presets = std::get<std::vector<ControlPresetSummary>>(loaded);
  // The sort has to be stable: labels that differ only in A-Z case compare as equal, and they then
  // keep their file order.
  std::stable_sort(presets.begin(), presets.end(), compare_presets_for_listing);

  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& p : presets) {
    nlohmann::ordered_json item;
    item["kind"] = p.kind;
    item["label"] = p.label;
    item["command"] = p.command;
    item["sendEnter"] = p.send_enter;
    list.push_back(std::move(item));
  }
  nlohmann::ordered_json answer;
  answer["presets"] = std::move(list);
  co_return json_answer(answer);
}

// Finds one preset by label, resolves the target tab, writes the command and records it as the
// tab's input. A preset file that cannot be loaded is a 400 here, whereas the listing answers 500.
boost::asio::awaitable<HttpAnswer> handle_run_preset(const RouteContext& context, const RouteRequest& request) {
  auto& state = *context.state;
  if (auto refused = check_control_token(*request.headers, state.auth_token())) co_return write_control_error(*refused);
  // std::get throws if the body holds another alternative, so the request must arrive with this
  // route's body already read.
  const auto& body = std::get<ControlPresetRunRequest>(request.body);

  auto loaded = load_control_presets(state.base_dir());
  if (auto* message = std::get_if<std::string>(&loaded)) co_return write_control_error({400, *message});
  const auto& presets = std::get<std::vector<ControlPresetSummary>>(loaded);

  // Both sides are trimmed and folded, so " Build " finds "build". The kind is not compared: the
  // same label in presets and sshPresets counts as two matches and is refused as ambiguous.
  const std::string wanted = ascii_lower(trim_white_space(body.label));
  const ControlPresetSummary* match = nullptr;
  size_t matches = 0;
  for (const auto& p : presets)
    if (ascii_lower(trim_white_space(p.label)) == wanted) {
      // Points into the vector in loaded, which must not be changed while match is in use.
      if (!match) match = &p;
      ++matches;
    }
  if (matches == 0) co_return write_control_error({400, "Preset '" + body.label + "' was not found."});
  if (matches > 1)
    co_return write_control_error(
        {400, "Preset '" + body.label + "' is ambiguous. Rename duplicates before using preset-run."});

  auto resolved = resolve_tab_selector(state.session, body.tab.value_or("active"));
  if (auto* message = std::get_if<std::string>(&resolved)) co_return write_control_error({400, *message});
  // Refers to the record inside the local variant, which lives in the coroutine frame and so
  // survives the suspension at the write.
  const auto& record = std::get<hm::control::ControlTabState>(resolved);

  std::string text = match->command;
  if (match->send_enter) text.push_back('\r');
  PtyTerminalWriter writer(state.pty_manager(), request.cancel);
  if (auto failed = co_await writer.write(record.pty_id, text)) co_return write_control_error({400, *failed});
  // Reached only after a successful write, so a failed command is not recorded. The recorded text
  // includes the carriage return when the preset sends Enter.
  state.session.record_tab_input(record.pty_id, text);
  // The summary is of the record as it was resolved, from before this write.
  auto summary = hm::control::summarize_session_tab(record);
  context.telemetry->emit("control_cli_preset_run", {{"presetKind", "preset"}});
  co_return write_control_result(
      ControlActionResult{std::move(summary), "Ran " + match->kind + " '" + match->label + "'", {}, {}});
}

}  // namespace hm::control_api
