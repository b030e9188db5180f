#include "main/shared_objects.h"

#include <memory>

#include "assistant/assistant.h"
#include "profiles/held_config.h"
#include "pty/pty_manager.h"
#include "pty/shells.h"

namespace hm::app {

void create_shared_objects(hm::host::ManagedState& state) {
  // In this order: the PTY manager, the shell information cache, the assistant requests.
  state.manage(std::make_shared<hm::pty::PtyManager>());
  state.manage(std::make_shared<hm::pty::ShellInfoCache>());
  hm::assistant::manage_assistant_state(state);
  // The configuration a window handed over and has not written yet (written at exit).
  hm::profiles::manage_held_config(state);
}

}  // namespace hm::app
