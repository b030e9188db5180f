#pragma once
// The menu bar on GTK: the menu bar as a GMenu model under the application, whose items
// all activate one action with their id as a string target. Internal to the host layer.

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

#include "host/app.h"
#include "host/menu_bar.h"

namespace hm::host {

// The action every item activates, on the application ("app." + this).
inline constexpr const char* kMenuAction = "menu-item";

// A new GMenu for `bar` (the caller owns the reference): one submenu per entry, the items
// of each in sections split where the bar has separators, each item activating
// "app.menu-item" with its id. Labels are shown as given: underscores are not mnemonics.
GMenuModel* new_menu_model(const MenuBar& bar);

// Adds the menu action to `app`; `chosen` gets the id of every item chosen (main thread).
void install_menu_action(GtkApplication* app, std::function<void(const std::string& id)> chosen);

// Replaces the application's menu bar with `bar`. Error text when it cannot be set (no
// application yet, or not on the main thread); the previous bar then stays.
std::optional<std::string> set_application_menu_bar(GtkApplication* app, const MenuBar& bar);

// F10 no longer opens the menu bar (GTK's default), so it reaches the page and the
// program in the terminal. Call after gtk_init.
void disable_menu_bar_key();

// Test-only plugin "menu": `widgets {label?}` lists the menu bars of a window (default
// "main") as GTK shows them: for every bar item its label, screen rectangle and whether
// its submenu is open, and the submenu's items (label, separator, rectangle, shown).
Plugin menu_probe_plugin(std::function<GtkWidget*(const std::string& label)> find_window);

}  // namespace hm::host
