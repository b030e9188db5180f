#include "main/setup_app.h"

#include "control_api/control_api.h"
#include "control_state/control_state.h"
#include "helpers_install/install.h"
#include "host/desktop_scheme.h"
#include "menu/app_menu.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"

#include <iostream>

namespace hm::app {

std::optional<std::string> setup_app(hm::host::AppHandle& app) {
  // Steps, in order (each returns its error text or nothing):
  // the per-user folder and the control state (token, instance id, records);
  std::shared_ptr<hm::control::ControlState> control_state;
  if (auto err = hm::control::create_control_state(app, app.state().try_get<hm::pty::PtyManager>(), control_state))
    return err;
  // the listener on 127.0.0.1:0, control-api.json, the routes and the server task;
  if (auto err = hm::control_api::start_control_api(app, control_state)) return err;
  // the command-line helper and the MCP server (a failure is a warning line and start-up goes on);
  hm::helpers_install::install_cli_helper_at_start(control_state->base_dir(), std::cerr);
  hm::helpers_install::install_mcp_helper_at_start(control_state->base_dir(), std::cerr);
  // the shell information warm-up thread;
  hm::pty::start_shell_warmup(app);
  // the control state for the commands;
  hm::control::register_control_state(app, control_state);
  // the desktop's light or dark preference, followed from now on;
  hm::host::follow_desktop_color_scheme();
  // the menu bar in English (the page relabels it once its language is known).
  if (auto err = hm::menu::build_app_menu(app, "en")) return err;
  return std::nullopt;
}

}  // namespace hm::app
