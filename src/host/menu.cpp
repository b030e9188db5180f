// The application's menu bar on GTK 3: a GMenu model set on the GtkApplication, which
// every GtkApplicationWindow that asks for it shows as a GtkMenuBar.
#include "host/menu_gtk.h"

#include "host/app_impl.h"
#include "host/input_order_gtk.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "host/log.h"

namespace hm::host {

namespace {

// GTK reads model labels with mnemonics: "_" must be doubled to be shown.
std::string plain_label(const std::string& label) {
  // "a_b" comes out as "a__b", which GTK draws as "a_b" again; the reserved size is only a
  // starting capacity.
  std::string out;
  out.reserve(label.size());
  for (char c : label) {
    if (c == '_') out += '_';
    out += c;
  }
  return out;
}

}  // namespace

GMenuModel* new_menu_model(const MenuBar& bar) {
  const std::string action = std::string("app.") + kMenuAction;
  GMenu* menubar = g_menu_new();
  for (const Submenu& submenu : bar.submenus) {
    GMenu* menu = g_menu_new();
    GMenu* section = g_menu_new();
    // Ends the current section and starts a fresh one. An empty section is dropped, so leading,
    // trailing or repeated separators add nothing: A, separator, separator, B gives the sections
    // [A] and [B].
    auto close_section = [&] {
      if (g_menu_model_get_n_items(G_MENU_MODEL(section)) > 0) g_menu_append_section(menu, nullptr, G_MENU_MODEL(section));
      g_object_unref(section);
      section = g_menu_new();
    };
    for (const MenuItem& entry : submenu.items) {
      if (entry.kind == MenuItem::Kind::separator) {
        close_section();
        continue;
      }
      GMenuItem* item = g_menu_item_new(plain_label(entry.label).c_str(), nullptr);
      g_menu_item_set_action_and_target_value(item, action.c_str(), g_variant_new_string(entry.id.c_str()));
      g_menu_append_item(section, item);
      g_object_unref(item);
    }
    close_section();
    // close_section has just left a new empty section behind, and that last one belongs to no
    // menu.
    g_object_unref(section);
    // The submenu goes into the bar once all its items exist.
    g_menu_append_submenu(menubar, plain_label(submenu.label).c_str(), G_MENU_MODEL(menu));
    g_object_unref(menu);
  }
  return G_MENU_MODEL(menubar);
}

void install_menu_action(GtkApplication* app, std::function<void(const std::string& id)> chosen) {
  GSimpleAction* action = g_simple_action_new(kMenuAction, G_VARIANT_TYPE_STRING);
  // The connection outlives this call, so the callback lives on the heap; the closure's destroy
  // notify deletes it when the handler is disconnected or the action is finalized.
  auto* handler = new std::function<void(const std::string&)>(std::move(chosen));
  g_signal_connect_data(action, "activate",
                        G_CALLBACK(+[](GSimpleAction*, GVariant* target, gpointer data) {
                          // g_variant_get_string needs a string variant, so an activation without
                          // one is ignored.
                          if (!target || !g_variant_is_of_type(target, G_VARIANT_TYPE_STRING)) return;
                          std::string id = g_variant_get_string(target, nullptr);
                          (*static_cast<std::function<void(const std::string&)>*>(data))(id);
                        }),
                        handler,
                        [](gpointer data, GClosure*) { delete static_cast<std::function<void(const std::string&)>*>(data); },
                        GConnectFlags(0));
  g_action_map_add_action(G_ACTION_MAP(app), G_ACTION(action));
  g_object_unref(action);
}

std::optional<std::string> set_application_menu_bar(GtkApplication* app, const MenuBar& bar) {
  if (!app) return std::string("the application is not built yet");
  // Passes only in a thread that has acquired the default context, normally the one running its
  // loop; a call made while no thread owns it is refused as well.
  if (!g_main_context_is_owner(g_main_context_default()))
    return std::string("the menu bar can only be set on the main thread");
  GMenuModel* model = new_menu_model(bar);
  // Windows follow changes inside the application's menu model but keep showing a model
  // that is swapped for another one: the first bar becomes the model, later bars replace
  // its submenus (the old ones are released with their items).
  GMenuModel* current = gtk_application_get_menubar(app);
  // Only a GMenu can be edited in place; a missing model or one of another kind is replaced as a
  // whole.
  if (!current || !G_IS_MENU(current)) {
    gtk_application_set_menubar(app, model);
  } else {
    GMenu* root = G_MENU(current);
    g_menu_remove_all(root);
    for (int i = 0; i < g_menu_model_get_n_items(model); ++i) {
      // The new item copies the entry's attributes and links, so root refers to the same submenu
      // objects and they outlive the release of model below.
      GMenuItem* submenu = g_menu_item_new_from_model(model, i);
      g_menu_append_item(root, submenu);
      g_object_unref(submenu);
    }
  }
  g_object_unref(model);
  logger("host")->debug("menu bar set: {} submenus", bar.submenus.size());
  return std::nullopt;
}

void disable_menu_bar_key() {
  if (GtkSettings* settings = gtk_settings_get_default()) g_object_set(settings, "gtk-menu-bar-accel", "", nullptr);
}

namespace {

// Walks the widget tree depth first and appends the menu bars it finds, without descending into
// them. gtk_container_forall also visits internal children, which gtk_container_get_children
// leaves out.
void collect_menu_bars(GtkWidget* widget, std::vector<GtkWidget*>& out) {
  if (GTK_IS_MENU_BAR(widget)) {
    out.push_back(widget);
    return;
  }
  if (!GTK_IS_CONTAINER(widget)) return;
  // A C callback cannot capture, so the output vector reaches the lambda through this struct's
  // address; the walk finishes before the struct goes out of scope.
  struct Walk {
    std::vector<GtkWidget*>* out;
  } walk{&out};
  gtk_container_forall(
      GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) { collect_menu_bars(child, *static_cast<Walk*>(data)->out); },
      &walk);
}

std::vector<GtkWidget*> children_of(GtkWidget* container) {
  std::vector<GtkWidget*> out;
  GList* list = gtk_container_get_children(GTK_CONTAINER(container));
  for (GList* l = list; l; l = l->next) out.push_back(GTK_WIDGET(l->data));
  // Only the list nodes are freed; the widgets still belong to the container, so the returned
  // pointers are borrowed.
  g_list_free(list);
  return out;
}

// The widget's rectangle on the screen, and whether it is on screen at all.
nlohmann::json screen_rect(GtkWidget* widget) {
  // The answer for a widget that is not mapped or cannot be placed: zeros, with shown false.
  nlohmann::json rect = {{"x", 0}, {"y", 0}, {"width", 0}, {"height", 0}, {"shown", false}};
  GtkWidget* top = gtk_widget_get_toplevel(widget);
  if (!gtk_widget_get_mapped(widget) || !top || !gtk_widget_get_window(top)) return rect;
  int x = 0, y = 0, ox = 0, oy = 0;
  if (!gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y)) return rect;
  // Adds the toplevel window's origin to the widget's offset inside it: offset (10, 5) with origin
  // (200, 100) gives (210, 105).
  gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
  GtkAllocation a;
  gtk_widget_get_allocation(widget, &a);
  return {{"x", ox + x}, {"y", oy + y}, {"width", a.width}, {"height", a.height}, {"shown", true}};
}

nlohmann::json describe_item(GtkWidget* widget) {
  nlohmann::json item = screen_rect(widget);
  item["separator"] = GTK_IS_SEPARATOR_MENU_ITEM(widget) ? true : false;
  const char* label = GTK_IS_MENU_ITEM(widget) ? gtk_menu_item_get_label(GTK_MENU_ITEM(widget)) : nullptr;
  // A string cannot be built from a null pointer, so a missing label is written as an empty one.
  item["label"] = label ? label : "";
  item["sensitive"] = gtk_widget_is_sensitive(widget) ? true : false;
  return item;
}

}  // namespace

Plugin menu_probe_plugin(std::function<GtkWidget*(const std::string& label)> find_window) {
  Plugin p;
  p.name = "menu";
  // Returns false only for a command other than widgets; an unknown window counts as handled,
  // because the responder has already been given the failure.
  p.handle = [find_window](const Call& call, const std::string& command, Responder responder) {
    if (command != "widgets") return false;
    std::string label = call.text_or_null("label").value_or("main");
    GtkWidget* window = find_window(label);
    if (!window) {
      responder.fail("window `" + label + "` not found");
      return true;
    }
    std::vector<GtkWidget*> bars;
    collect_menu_bars(window, bars);
    nlohmann::json menus = nlohmann::json::array();
    for (GtkWidget* bar : bars) {
      if (!gtk_widget_get_mapped(bar)) continue;
      for (GtkWidget* top : children_of(bar)) {
        nlohmann::json entry = describe_item(top);
        GtkWidget* submenu = GTK_IS_MENU_ITEM(top) ? gtk_menu_item_get_submenu(GTK_MENU_ITEM(top)) : nullptr;
        entry["open"] = submenu && gtk_widget_get_mapped(submenu) ? true : false;
        nlohmann::json items = nlohmann::json::array();
        // Items are listed for a closed submenu too; the open field of the entry tells the two
        // cases apart.
        if (submenu)
          for (GtkWidget* child : children_of(submenu)) items.push_back(describe_item(child));
        entry["items"] = std::move(items);
        menus.push_back(std::move(entry));
      }
    }
    // Every bar the window holds, shown or not; the items of the shown ones.
    responder.ok({{"bars", bars.size()}, {"menus", std::move(menus)}});
    return true;
  };
  return p;
}

void App::set_menu_handler(MenuHandler handler) { impl_->menu_handler = std::move(handler); }

std::optional<std::string> App::set_menu_bar(const MenuBar& bar) { return set_application_menu_bar(impl_->gtk_app, bar); }

// The action's callback holds this Impl by raw pointer, so the Impl must outlive the action.
// menu_handler is read at each choice, so it may be set or replaced after this call.
void App::Impl::install_menu() {
  install_menu_action(gtk_app, [this](const std::string& id) {
    if (menu_handler) menu_handler(*self, id);
    // What is typed after a choice (a new tab, a paste) belongs after it in every window.
    for (auto& [label, w] : windows) hold_input_for_page(w->view);
  });
  disable_menu_bar_key();
  if (config.automation)
    plugins.push_back(menu_probe_plugin([this](const std::string& label) -> GtkWidget* {
      Window* w = find_window(label);
      return w ? w->window : nullptr;
    }));
}

}  // namespace hm::host
