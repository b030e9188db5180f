#pragma once
// Parts of the application context beside identity and windows: the build settings used
// while developing, the bundle icons and the window icon rendered from the product icon.

#include <span>
#include <string>
#include <vector>

namespace hm::app_context {

// Recorded for development only: the UI's development server and build output folder.
struct BuildSettings {
  std::string dev_url = "http://127.0.0.1:1422";
  std::string frontend_dist = "../dist";
};
BuildSettings build_settings();

// The update plugin's settings, fixed when the program is built (HM_UPDATE_ENDPOINT,
// HM_UPDATE_PUBLIC_KEY): one HTTPS address ending in "/featf/latest.json" and the minisign
// public key (base64 of the two-line key file; empty: no key, so no update is trusted).
struct UpdateBuildSettings {
  std::string endpoint;
  std::string public_key;
  std::string installer_mode = "passive";
};
UpdateBuildSettings update_build_settings();

// The bundle icons, relative to the build folder (rendered at build time). Linux bundles
// take PNG and SVG icons; the macOS .icns and Windows .ico have no use here.
std::vector<std::string> bundle_icons();

// The folder the bundle icons were rendered into.
std::string icon_folder();

// The default window icon: the product icon as a 32 x 32 PNG.
std::span<const unsigned char> window_icon_png();

}  // namespace hm::app_context
