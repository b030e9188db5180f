// The GMenu model the windowing layer is given for the application's menu bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/menu_gtk.h"
#include "menu/app_menu.h"

namespace {

// Reads the GMenu model back as plain strings and compares them with literals. describe_submenu
// walks one submenu section by section and fetches labels and targets through text_attribute, so a
// single string shows the entries, their order and the section breaks. Both tests build a model,
// check its top-level count and then follow submenu links by index. The model and the links are
// owned references, so the tests release them with g_object_unref.
std::string text_attribute(GMenuModel* model, int index, const char* name) {
  GVariant* value = g_menu_model_get_item_attribute_value(model, index, name, G_VARIANT_TYPE_STRING);
  if (!value) return "<none>";
  std::string out = g_variant_get_string(value, nullptr);
  g_variant_unref(value);
  return out;
}

// One submenu as "label:target label:target | ..." (sections joined by " | ").
std::string describe_submenu(GMenuModel* menu) {
  std::string out;
  for (int s = 0; s < g_menu_model_get_n_items(menu); ++s) {
    GMenuModel* section = g_menu_model_get_item_link(menu, s, G_MENU_LINK_SECTION);
    // A null link means the entry sits directly in the submenu; the marker text then fails the
    // caller's comparison and shows why.
    if (!section) return "<item outside a section>";
    if (s > 0) out += " | ";
    for (int i = 0; i < g_menu_model_get_n_items(section); ++i) {
      if (i > 0) out += ' ';
      // The action is checked here because the returned string carries only label and target.
      EXPECT_EQ(text_attribute(section, i, G_MENU_ATTRIBUTE_ACTION), "app.menu-item");
      out += text_attribute(section, i, G_MENU_ATTRIBUTE_LABEL) + ":" + text_attribute(section, i, G_MENU_ATTRIBUTE_TARGET);
    }
    g_object_unref(section);
  }
  return out;
}

TEST(MenuModel, EnglishMenuBar) {
  GMenuModel* bar = hm::host::new_menu_model(hm::menu::app_menu(hm::menu::MenuLanguage::en));
  ASSERT_EQ(g_menu_model_get_n_items(bar), 6);
  std::vector<std::string> titles;
  for (int i = 0; i < 6; ++i) titles.push_back(text_attribute(bar, i, G_MENU_ATTRIBUTE_LABEL));
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Terminal", "Cool Stuff", "Help"}));

  GMenuModel* file = g_menu_model_get_item_link(bar, 0, G_MENU_LINK_SUBMENU);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(describe_submenu(file), "New Tab:new-tab | Exit:quit");
  g_object_unref(file);
  GMenuModel* help = g_menu_model_get_item_link(bar, 5, G_MENU_LINK_SUBMENU);
  EXPECT_EQ(describe_submenu(help), "Privacy and Metrics:privacy-metrics | About Harrowmint:about");
  g_object_unref(help);
  g_object_unref(bar);
}

TEST(MenuModel, SeparatorsAtTheEdgesMakeNoEmptySectionAndUnderscoresStayText) {
  using hm::host::MenuItem;
  // In an item the id comes before the text. The doubled separator splits once and the outer ones
  // not at all, so six entries give two sections.
  hm::host::MenuBar bar{{{"A_b", {MenuItem::separator(), {MenuItem::Kind::item, "x_1", "x_y"},
                                  MenuItem::separator(), MenuItem::separator(),
                                  {MenuItem::Kind::item, "z", "Z"}, MenuItem::separator()}},
                         {"Empty", {}}}};
  GMenuModel* model = hm::host::new_menu_model(bar);
  ASSERT_EQ(g_menu_model_get_n_items(model), 2);
  // GTK reads a single "_" in a label as a mnemonic mark, so labels carry it doubled; the target
  // x_1 below stays as given.
  EXPECT_EQ(text_attribute(model, 0, G_MENU_ATTRIBUTE_LABEL), "A__b");
  GMenuModel* first = g_menu_model_get_item_link(model, 0, G_MENU_LINK_SUBMENU);
  EXPECT_EQ(describe_submenu(first), "x__y:x_1 | Z:z");
  g_object_unref(first);
  GMenuModel* empty = g_menu_model_get_item_link(model, 1, G_MENU_LINK_SUBMENU);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(g_menu_model_get_n_items(empty), 0);
  g_object_unref(empty);
  g_object_unref(model);
}

}  // namespace
