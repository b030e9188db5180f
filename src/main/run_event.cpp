#include "main/run_event.h"

namespace hm::app {

void handle_run_event(hm::host::AppHandle& app, hm::host::RunEvent event) {
  if (event != hm::host::RunEvent::exit) return;
  // On exit: look up the control state and delete its connection file, ignoring any
  // error (the control server adds that step here).
  (void)app;
}

}  // namespace hm::app
