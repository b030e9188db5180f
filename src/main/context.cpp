/*
 * Fills in the application's fixed description and derives the plugin list from it. build_context
 * parses its own version text, so a malformed one throws before a context is returned.
 * framework_plugins reads the update settings from the context it is given, so changes to them
 * must come before that call.
 */
#include "main/context.h"

#include <charconv>
#include <stdexcept>

#include "app_context/app_context.h"
#include "assets/ui_assets.h"


namespace hm::app {

Version parse_version(const std::string& text) {
  Version v;
  unsigned* parts[] = {&v.major, &v.minor, &v.patch};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, *parts[i]);
    // A lone zero is accepted but a leading zero is not: "0.8.7" passes, "1.02.3" throws at "02".
    // A number too large for unsigned sets ec and throws too.
    if (ec != std::errc() || next == p || (next - p > 1 && *p == '0'))
      throw std::runtime_error("invalid version \"" + text + "\"");
    p = next;
    if (i < 2) {
      if (p == end || *p != '.') throw std::runtime_error("invalid version \"" + text + "\"");
      // Steps over the dot; in "1.2." the third number is then empty and throws.
      ++p;
    }
  }
  // Rejects trailing text, as in "1.2.3-beta".
  if (p != end) throw std::runtime_error("invalid version \"" + text + "\"");
  return v;
}

std::vector<hm::host::Plugin> framework_plugins(const AppContext& context) {
  std::vector<hm::host::Plugin> plugins;
  plugins.push_back(hm::updater::update_plugin(context.update));
  plugins.push_back(hm::host::shell_open_plugin());
  return plugins;
}

AppContext build_context() {
  AppContext c;
  c.product_name = "Harrowmint";
  c.version_text = "0.8.7";
  c.version = parse_version(c.version_text);
  c.identifier = "com.harrowmint.desktop";
  c.package_name = "harrowmint";
  c.description = "A terminal emulator with tabs, split layouts, themes and AI help";
  c.main_window.label = "main";
  c.main_window.title = "Harrowmint";
  c.main_window.page = "index.html";
  c.main_window.width = 1360;
  c.main_window.height = 800;
  c.main_window.min_width = 400;
  c.main_window.min_height = 300;
  c.update.endpoint = hm::app_context::update_build_settings().endpoint;
  c.update.public_key = hm::app_context::update_build_settings().public_key;
  c.update.current_version = c.version_text;
  c.privileged_labels = {"main", "settings", "assistant"};
  c.assets = &ui_assets();
  for (const char* digest : c.assets->inline_script_digests()) c.script_digests.emplace_back(digest);
  return c;
}

}  // namespace hm::app
