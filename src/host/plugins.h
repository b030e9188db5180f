#pragma once
// The framework's two plugins, registered in this order: the updater, then shell-open.

#include <string>

#include "host/app.h"

namespace hm::host {

struct UpdateSettings {
  std::string endpoint;    // HTTPS address of the update manifest
  std::string public_key;  // minisign public key (base64 of the two-line key file)
};

// "plugin:updater|check" and friends. Linux builds are updated by the system's package
// manager: `check` answers null (no update), download/install fail with a clear text.
Plugin update_plugin(UpdateSettings settings);

// "plugin:shell|open" {path}: opens an http(s), mailto or tel address with the system.
// Its page script sends clicks on <a target="_blank"> with such an address there
// instead of navigating the page.
Plugin shell_open_plugin();

// True when `address` may be handed to the system's opener.
bool is_openable_address(const std::string& address);

}  // namespace hm::host
