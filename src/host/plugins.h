#pragma once
// The shell-open plugin. The update plugin (registered before it) is updater/updater.h.

#include <string>

#include "host/app.h"

namespace hm::host {

// "plugin:shell|open" {path}: opens an http(s), mailto or tel address with the system.
// Its page script sends clicks on <a target="_blank"> with such an address there
// instead of navigating the page.
Plugin shell_open_plugin();

// True when `address` may be handed to the system's opener.
bool is_openable_address(const std::string& address);

}  // namespace hm::host
