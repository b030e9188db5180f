#pragma once
// The objects that live for the whole run, created at start-up and registered as
// managed state before the application is built.

#include "host/managed_state.h"

namespace hm::app {

// Creates each shared object (empty) and registers it under its type, in order. Each
// module that owns one adds one line in shared_objects.cpp, e.g.
//   state.manage(std::make_shared<hm::pty::PtyManager>());
void create_shared_objects(hm::host::ManagedState& state);

}  // namespace hm::app
