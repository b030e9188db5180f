#include "main/run_event.h"

#include "assistant/assistant.h"
#include "control_api/control_api.h"
#include "host/log.h"
#include "pty/pty_manager.h"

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

}  // namespace hm::app

namespace hm::app {

void handle_page_gone(hm::host::AppHandle& app, const std::string& label) {
  auto manager = app.state().try_get<hm::pty::PtyManager>();
  if (!manager) return;
  int released = manager->release_consumer(label);
  if (released > 0) hm::host::logger("pty")->info("released {} terminal(s) of window \"{}\", whose page has gone", released, label);
}

}  // namespace hm::app
