#pragma once
// The setup hook: runs once, on the main thread, when the event loop is ready and
// before the main window's page can deliver its first call.

#include <optional>
#include <string>

#include "host/app_handle.h"

namespace hm::app {

// The steps the program takes once the application exists (control state, the control
// server, the shell warm-up thread, ...). Modules that need a step here expose one
// function and get one call in setup_app.cpp, in order.
//
// The shared objects created at start-up (the PTY manager, the shell information cache,
// ...) are reached through `app.state().try_get<T>()`; objects created here are
// registered with `app.state().manage(...)` so commands can receive them.
//
// Returns an error text when a step fails; the program then stops with
// "setup hook failed: <text>".
std::optional<std::string> setup_app(hm::host::AppHandle& app);

}  // namespace hm::app
