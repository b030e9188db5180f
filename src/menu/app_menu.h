#pragma once
// The application's menu bar: six submenus of plain items, in four languages. Choosing an
// item sends its id to the pages as "menu-event", except "quit", which ends the app.

#include <optional>
#include <string>
#include <string_view>

#include "host/app_handle.h"
#include "host/menu_bar.h"

namespace hm::menu {

// The label sets of the menu.
enum class MenuLanguage { en, es, pt_br, ja };

// The language tag of a label set: "en", "es", "pt-BR", "ja".
std::string_view menu_language_tag(MenuLanguage language);

// Chooses the label set for any locale text: trimmed, "_" read as "-", ASCII letters
// lower-cased; "pt" or "pt-..." is pt-BR, "es" or "es-..." es, "ja" or "ja-..." ja,
// everything else (the empty text, "fr", "jp", "ptx") en.
MenuLanguage normalize_menu_locale(std::string_view locale);

// The name in the about item.
inline constexpr std::string_view kProductName = "Harrowmint";

// The whole menu bar in `language`.
hm::host::MenuBar app_menu(MenuLanguage language);

// Builds the menu bar for `locale` and makes it the application's menu. Returns the
// windowing layer's error text; the menu that was set before then stays. Main thread.
std::optional<std::string> build_app_menu(hm::host::AppHandle& app, std::string_view locale);

// What choosing the item `id` does: "quit" asks the app to exit with status 0; every
// other id goes to every window as "menu-event" with the id as payload.
void handle_menu_event(hm::host::AppHandle& app, const std::string& id);

}  // namespace hm::menu
