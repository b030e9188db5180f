#include "main/run_event.h"

#include "assistant/assistant.h"
#include "control_api/control_api.h"
#include "host/log.h"
#include "profiles/held_config.h"
#include "pty/pty_manager.h"

namespace hm::app {

namespace {

// A change a window showed but could not write in time (its page too busy to answer the
// close request, or killed with the app) is written by the host.
void write_held_config(hm::host::AppHandle& app) {
  if (auto held = app.state().try_get<hm::profiles::HeldConfig>()) hm::profiles::write_held_config(*held);
}

}  // namespace

void handle_run_event(hm::host::AppHandle& app, hm::host::RunEvent event) {
  if (event != hm::host::RunEvent::exit) return;
  // Every window has finished (or was given up on) by now: what none of them wrote is written.
  write_held_config(app);
  // On exit: delete the control API's connection file when it still holds this run's
  // token (a second instance keeps its own), ignoring any error.
  hm::control_api::remove_connection_file_at_exit(app);
}

void handle_window_closed(hm::host::AppHandle& app, const std::string& label) {
  hm::assistant::cancel_window_requests(app, label);
  write_held_config(app);
}

void handle_quit_started(hm::host::AppHandle& app) { hm::assistant::cancel_all_requests(app); }

void handle_page_gone(hm::host::AppHandle& app, const std::string& label) {
  auto manager = app.state().try_get<hm::pty::PtyManager>();
  if (!manager) return;
  int released = manager->release_consumer(label);
  if (released > 0) hm::host::logger("pty")->info("released {} terminal(s) of window \"{}\", whose page has gone", released, label);
}

}  // namespace hm::app
