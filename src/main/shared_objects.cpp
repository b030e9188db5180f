#include "main/shared_objects.h"

#include <memory>

#include "assistant/assistant.h"

namespace hm::app {

void create_shared_objects(hm::host::ManagedState& state) {
  // In this order: the PTY manager, the shell information cache, the assistant requests.
  hm::assistant::manage_assistant_state(state);
  (void)state;
}

}  // namespace hm::app
