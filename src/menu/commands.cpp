/*
 * Lets a page relabel the menu bar for a locale, turning a missing application or a build_app_menu
 * error into a CommandError.
 */
#include "menu/commands.h"

#include "menu/app_menu.h"

namespace hm::menu {

void register_menu_commands(hm::host::CommandTable& table) {
  table.add_sync("rebuild_app_menu", [](const hm::host::Call& call) {
    const std::string locale = call.text("locale");
    if (!call.app) throw hm::host::CommandError("the application is not available");
    if (auto error = build_app_menu(*call.app, locale)) throw hm::host::CommandError(*error);
    return nlohmann::json(nullptr);
  });
}

}  // namespace hm::menu
