#include "main/commands.h"

// Module command headers, one per module:
#include "pty/commands.h"
#include "profiles/commands.h"
#include "control_api/control_api.h"
#include "assistant/assistant.h"
#include "trusted_fetch/trusted_fetch.h"
#include "helpers_install/install.h"
#include "fonts/commands.h"

#include "menu/commands.h"

namespace hm::app {

void register_commands(hm::host::CommandTable& table) {
  // One line per module, in any order (names must be unique; a duplicate stops the program):
  hm::pty::register_pty_commands(table);
  hm::profiles::register_profile_commands(table);
  hm::control_api::register_control_api_commands(table);
  hm::assistant::register_assistant_commands(table);
  hm::trusted_fetch::register_trusted_fetch_commands(table);
  hm::helpers_install::register_helper_install_commands(table);
  hm::fonts::register_font_commands(table);

  hm::menu::register_menu_commands(table);
}

}  // namespace hm::app
