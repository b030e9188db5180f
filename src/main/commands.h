#pragma once
// The program's command table: every module adds its commands here.

#include "host/command.h"

namespace hm::app {

// Fills `table` with the commands of every native module. Each module exposes
// `void register_<module>_commands(hm::host::CommandTable&)` and gets one line in
// commands.cpp. Runs once, on the main thread, before the application is built.
void register_commands(hm::host::CommandTable& table);

}  // namespace hm::app
