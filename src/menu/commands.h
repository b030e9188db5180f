#pragma once

#include "host/command.h"

namespace hm::menu {

// rebuild_app_menu {locale}: relabels the menu bar; null or the windowing layer's error.
void register_menu_commands(hm::host::CommandTable& table);

}  // namespace hm::menu
