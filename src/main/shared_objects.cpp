#include "main/shared_objects.h"

#include <memory>

#include "assistant/assistant.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"

namespace hm::app {

void create_shared_objects(hm::host::ManagedState& state) {
  // In this order: the PTY manager, the shell information cache, the assistant requests.
  state.manage(std::make_shared<hm::pty::PtyManager>());
  state.manage(std::make_shared<hm::pty::ShellInfoCache>());
  hm::assistant::manage_assistant_state(state);
}

}  // namespace hm::app
