#include "host/clipboard.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace hm::host {

namespace {

GdkAtom selection_atom(const Call& call) {
  std::string name = call.text_or_null("selection").value_or("clipboard");
  if (name == "clipboard") return GDK_SELECTION_CLIPBOARD;
  if (name == "primary") return GDK_SELECTION_PRIMARY;
  throw ArgError("unknown selection \"" + name + "\": expected \"clipboard\" or \"primary\"");
}

GtkClipboard* clipboard_for(GdkAtom selection) {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) throw std::runtime_error("There is no display to hold the clipboard.");
  return gtk_clipboard_get_for_display(display, selection);
}

void read_text(GtkClipboard* clipboard, Responder responder) {
  // Answered from the main loop once the owner has sent its text (at once when we own it).
  gtk_clipboard_request_text(
      clipboard,
      +[](GtkClipboard*, const gchar* text, gpointer data) {
        std::unique_ptr<Responder> pending(static_cast<Responder*>(data));
        if (!text) {
          // No owner, or no text among what it offers.
          pending->ok("");
          return;
        }
        // Another program's text may not be valid UTF-8; the page gets it with replacement characters.
        gchar* valid = g_utf8_make_valid(text, -1);
        pending->ok(std::string(valid));
        g_free(valid);
      },
      new Responder(std::move(responder)));
}

void write_text(GtkClipboard* clipboard, GdkAtom selection, std::string text, Responder responder) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, 0);
  int count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  // Served to every program that asks until another one takes the selection; GTK frees it then.
  auto* owned = new std::string(std::move(text));
  gboolean taken = gtk_clipboard_set_with_data(
      clipboard, targets, static_cast<guint>(count),
      +[](GtkClipboard*, GtkSelectionData* data, guint, gpointer user) {
        const auto* held = static_cast<const std::string*>(user);
        gtk_selection_data_set_text(data, held->data(), static_cast<gint>(held->size()));
      },
      +[](GtkClipboard*, gpointer user) { delete static_cast<std::string*>(user); }, owned);
  gtk_target_table_free(targets, count);
  if (!taken) {
    delete owned;
    responder.fail(selection == GDK_SELECTION_PRIMARY ? "Could not take the primary selection."
                                                      : "Could not put the text on the clipboard.");
    return;
  }
  // A clipboard manager, where one runs, keeps the copied text once the app has quit.
  if (selection == GDK_SELECTION_CLIPBOARD) gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  responder.ok(nullptr);
}

}  // namespace

Plugin clipboard_plugin() {
  Plugin p;
  p.name = "clipboard";
  p.handle = [](const Call& call, const std::string& command, Responder responder) {
    if (command != "read_text" && command != "write_text") return false;
    GdkAtom selection = selection_atom(call);
    if (command == "read_text") {
      read_text(clipboard_for(selection), std::move(responder));
    } else {
      std::string text = call.text("text");
      write_text(clipboard_for(selection), selection, std::move(text), std::move(responder));
    }
    return true;
  };
  return p;
}

}  // namespace hm::host
