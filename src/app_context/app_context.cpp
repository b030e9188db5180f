#include "app_context/app_context.h"

#include <cstddef>

namespace hm::app_context {

extern const unsigned char kWindowIconPng[];
extern const std::size_t kWindowIconPngSize;

BuildSettings build_settings() { return {}; }

UpdateBuildSettings update_build_settings() {
  UpdateBuildSettings s;
  s.endpoint = HM_UPDATE_ENDPOINT;
  s.public_key = HM_UPDATE_PUBLIC_KEY;
  return s;
}

std::vector<std::string> bundle_icons() {
  return {"icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/512x512.png", "icons/harrowmint.svg"};
}

std::string icon_folder() { return HM_ICON_DIR; }

std::span<const unsigned char> window_icon_png() { return {kWindowIconPng, kWindowIconPngSize}; }

}  // namespace hm::app_context
