#include "main/run_event.h"

#include "assistant/assistant.h"
#include "control_api/control_api.h"

namespace hm::app {

void handle_run_event(hm::host::AppHandle& app, hm::host::RunEvent event) {
  if (event != hm::host::RunEvent::exit) return;
  // On exit: delete the control API's connection file when it still holds this run's
  // token (a second instance keeps its own), ignoring any error.
  hm::control_api::remove_connection_file_at_exit(app);
}

void handle_window_closed(hm::host::AppHandle& app, const std::string& label) {
  hm::assistant::cancel_window_requests(app, label);
}

void handle_quit_started(hm::host::AppHandle& app) { hm::assistant::cancel_all_requests(app); }

}  // namespace hm::app
