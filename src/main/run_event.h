#pragma once
// The run-event hook: called on the main thread for every run event of the event loop; and
// what happens when a window goes.

#include "host/app.h"

namespace hm::app {

// Acts on the exit event only: writes the configuration document a window handed over and
// no save carried, then removes the control API's connection file (added with the control
// server). Every other event is ignored.
void handle_run_event(hm::host::AppHandle& app, hm::host::RunEvent event);

// A window went: the assistant streams it started stop, and a configuration it handed over
// but never wrote is written.
void handle_window_closed(hm::host::AppHandle& app, const std::string& label);

// The application starts to quit: every assistant stream stops, before the windows' close handshakes.
void handle_quit_started(hm::host::AppHandle& app);
// A window's page went: the terminals it took the output of are released (read on, kept
// within bounds, nothing sent) until a page takes them again.
void handle_page_gone(hm::host::AppHandle& app, const std::string& label);

}  // namespace hm::app
