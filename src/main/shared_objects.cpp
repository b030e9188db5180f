#include "main/shared_objects.h"

#include <memory>

namespace hm::app {

void create_shared_objects(hm::host::ManagedState& state) {
  // In this order: the PTY manager, the shell information cache, the assistant requests.
  (void)state;
}

}  // namespace hm::app
