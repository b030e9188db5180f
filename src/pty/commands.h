#pragma once
// The terminal commands of the page bridge: create_pty_id, spawn_pty,
// spawn_pty_with_shell, write_to_pty, resize_pty, close_pty and get_shell_info.
// They reach the PtyManager as state `state`, the ControlState as `controlState` and the
// ShellInfoCache as `shellInfoCache`.

#include "host/command.h"

namespace hm::pty {

void register_pty_commands(hm::host::CommandTable& table);

}  // namespace hm::pty
