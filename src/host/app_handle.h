#pragma once
// What a command sees of the application: managed state, events, the runtime.

#include "host/event_sink.h"
#include "host/managed_state.h"

namespace hm {
class Runtime;
}

namespace hm::host {

class AppHandle {
 public:
  virtual ~AppHandle() = default;
  virtual ManagedState& state() = 0;
  virtual EventSink& events() = 0;
  virtual Runtime& runtime() = 0;
  // Asks the event loop to end with `code`; the exit hook runs before the process ends.
  virtual void request_exit(int code) = 0;
};

}  // namespace hm::host
