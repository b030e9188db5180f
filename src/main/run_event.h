#pragma once
// The run-event hook: called on the main thread for every run event of the event loop.

#include "host/app.h"

namespace hm::app {

// Acts on the exit event only: removes the control API's connection file (added with
// the control server). Every other event is ignored.
void handle_run_event(hm::host::AppHandle& app, hm::host::RunEvent event);

}  // namespace hm::app
