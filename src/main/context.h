#pragma once
// The compiled-in description of the application: identity, the main window, the
// update settings, the window labels granted the framework's permissions, and the
// embedded UI. Built once at start-up on a thread of its own, then only read.

#include <string>
#include <vector>

#include "host/app.h"
#include "host/plugins.h"
#include "updater/updater.h"

namespace hm::assets {
class AssetTable;
}

namespace hm::app {

struct Version {
  unsigned major = 0, minor = 0, patch = 0;
};

struct AppContext {
  std::string product_name;
  std::string version_text;
  Version version;
  std::string identifier;
  std::string package_name;
  std::string description;
  hm::host::WindowConfig main_window;
  hm::updater::UpdateSettings update;
  std::vector<std::string> privileged_labels;  // granted the framework's core, shell-open and update permissions
  const hm::assets::AssetTable* assets = nullptr;
  // The SHA-256 digests of the inline scripts in the embedded HTML, as a content-security
  // policy lists them ("'sha256-...'"); no policy is configured, so nothing applies them.
  std::vector<std::string> script_digests;
};

// Throws std::runtime_error when the fixed data is not valid (a bad version text).
AppContext build_context();

// The framework's plugins in registration order: the updater, then shell-open.
std::vector<hm::host::Plugin> framework_plugins(const AppContext& context);

// "1.2.3" -> {1, 2, 3}; throws std::runtime_error otherwise.
Version parse_version(const std::string& text);

}  // namespace hm::app
