#include "pty/commands.h"

#include <algorithm>
#include <chrono>

#include "control_state/control_state.h"
#include "pty/native_thread.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"

namespace hm::pty {

using hm::host::Call;
using hm::host::CommandError;
using hm::host::Responder;

namespace {

nlohmann::json spawn(const Call& call, bool with_shell) {
  uint32_t id = call.u32("id");
  uint16_t cols = call.u16("cols");
  uint16_t rows = call.u16("rows");
  SpawnOptions options;
  if (with_shell) options.shell = call.text_or_null("shell");
  options.cwd = call.text_or_null("cwd");
  options.consumer = call.window_label;
  auto manager = call.state<PtyManager>("state");
  auto control = call.state<hm::control::ControlState>("controlState");
  try {
    manager->spawn_pty_session(call.app->events(), control, id, cols, rows, options);
  } catch (const PtyError& e) {
    throw CommandError(e.what());
  }
  return nullptr;
}

}  // namespace

void register_pty_commands(hm::host::CommandTable& table) {
  table.add_sync("create_pty_id", [](const Call& call) -> nlohmann::json {
    return call.state<PtyManager>("state")->create_pty_id();
  });

  table.add_sync("spawn_pty", [](const Call& call) { return spawn(call, false); });
  table.add_sync("spawn_pty_with_shell", [](const Call& call) { return spawn(call, true); });

  // Queued to the terminal's own thread in call order and answered once written, so a
  // terminal that does not read its input never holds up the main thread.
  table.add_deferred("write_to_pty", [](const Call& call, Responder responder) {
    uint32_t id = call.u32("id");
    std::string data = call.text("data");
    bool record = call.bool_or_null("recordInput").value_or(true);
    auto manager = call.state<PtyManager>("state");
    auto control = call.state<hm::control::ControlState>("controlState");
    std::string recorded = record ? data : std::string();
    manager->queue_write(id, std::move(data),
                         [control, id, record, recorded = std::move(recorded), responder](std::optional<std::string> error) {
                           if (error) {
                             responder.fail(std::move(*error));
                             return;
                           }
                           if (record) control->session.record_tab_input(id, recorded);
                           responder.ok(nullptr);
                         });
  });

  // Answered once the shell just spawned has ended, or shows it runs, or after `timeoutMs`
  // (at most 10 s): {"state": "running"} or {"state": "exited", "exitCode", "signal",
  // "output"} (the last of what the terminal printed). Waits on a thread of its own.
  table.add_deferred("wait_for_shell_start", [](const Call& call, Responder responder) {
    uint32_t id = call.u32("id");
    uint32_t timeout = std::min<uint32_t>(call.u32("timeoutMs"), 10'000);
    auto manager = call.state<PtyManager>("state");
    spawn_detached_thread([manager, id, timeout, responder] {
      try {
        ShellStart start = manager->wait_for_shell_start(id, std::chrono::milliseconds(timeout));
        if (!start.exit) return responder.ok(nlohmann::json{{"state", "running"}});
        nlohmann::ordered_json answer;
        answer["state"] = "exited";
        answer["exitCode"] = start.exit->exit_code ? nlohmann::ordered_json(*start.exit->exit_code) : nullptr;
        answer["signal"] = start.exit->signal ? nlohmann::ordered_json(*start.exit->signal) : nullptr;
        answer["output"] = std::move(start.exit->output);
        responder.ok_json_text(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      } catch (const PtyError& e) {
        responder.fail(e.what());
      }
    });
  });

  table.add_sync("resize_pty", [](const Call& call) -> nlohmann::json {
    uint32_t id = call.u32("id");
    uint16_t cols = call.u16("cols");
    uint16_t rows = call.u16("rows");
    auto manager = call.state<PtyManager>("state");
    try {
      manager->resize_pty(id, cols, rows);
    } catch (const PtyError& e) {
      throw CommandError(e.what());
    }
    return nullptr;
  });

  // The page has taken `length` (UTF-16 code units) of the terminal's output in: drawn
  // by its terminal view, or stored while no view shows the terminal.
  table.add_sync("acknowledge_pty_output", [](const Call& call) -> nlohmann::json {
    uint32_t id = call.u32("id");
    uint32_t length = call.u32("length");
    auto manager = call.state<PtyManager>("state");
    try {
      manager->acknowledge_output(id, length);
    } catch (const PtyError& e) {
      throw CommandError(e.what());
    }
    return nullptr;
  });

  // The calling page shows the terminal's output (`shown` true) or no longer shows it: while
  // it does not, the output is read on and kept within bounds, and shown again the page gets
  // what its screen missed ("pty-replay-{id}").
  table.add_sync("show_pty_output", [](const Call& call) -> nlohmann::json {
    uint32_t id = call.u32("id");
    bool shown = call.boolean("shown");
    auto manager = call.state<PtyManager>("state");
    try {
      manager->show_output(id, shown, call.window_label);
    } catch (const PtyError& e) {
      throw CommandError(e.what());
    }
    return nullptr;
  });

  table.add_sync("close_pty", [](const Call& call) -> nlohmann::json {
    uint32_t id = call.u32("id");
    auto manager = call.state<PtyManager>("state");
    auto control = call.state<hm::control::ControlState>("controlState");
    manager->close_pty(id);
    control->session.remove_session_tab(id);
    return nullptr;
  });

  table.add_deferred("get_shell_info", [](const Call& call, Responder responder) {
    auto cache = call.state<ShellInfoCache>("shellInfoCache");
    // Ready JSON text: the keys reach the page in their order.
    responder.ok_json_text(get_or_detect_shell_info(*cache).to_compact_json());
  });
}

}  // namespace hm::pty
