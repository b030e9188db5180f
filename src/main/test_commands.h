#pragma once
// Commands that exist only for tests and benchmarks: an echo with typed arguments,
// emitters on other threads, deferred and async answers, timing probes. Registered
// only when the program runs with --automation, never in a normal run.

#include "host/command.h"

namespace hm::app {

void register_test_commands(hm::host::CommandTable& table);

}  // namespace hm::app
