#pragma once
// A menu bar as plain data: what the application asks the windowing layer to show.

#include <string>
#include <vector>

namespace hm::host {

struct MenuItem {
  enum class Kind { item, separator };
  Kind kind = Kind::item;
  std::string id;     // handed to the menu handler when the item is chosen
  std::string label;  // shown as it is (no mnemonics, no shortcut)

  static MenuItem separator() { return {Kind::separator, {}, {}}; }
};

struct Submenu {
  std::string label;
  std::vector<MenuItem> items;
};

struct MenuBar {
  std::vector<Submenu> submenus;
};

}  // namespace hm::host
