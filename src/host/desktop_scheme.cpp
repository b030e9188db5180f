/*
 * Mirrors the desktop's light or dark choice into GTK's dark-theme preference. Starting up asks
 * the settings portal over the session bus, and the reply decides the source: a usable number
 * subscribes to the portal's change signal, while a failure falls back to GSettings and its change
 * signal. Values from either source are mapped to a DesktopScheme and go through apply_from, which
 * records the source and then updates GTK. The current scheme, its source and the bus objects live
 * in one process-wide State with no lock, so use belongs on the main thread.
 */
#include "host/desktop_scheme.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <string>

#include "host/log.h"

namespace hm::host {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kPortalSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorScheme = "color-scheme";
constexpr const char* kGnomeInterface = "org.gnome.desktop.interface";

struct State {
  bool started = false;
  DesktopScheme scheme = DesktopScheme::no_preference;
  std::string source = "none";
  GDBusConnection* bus = nullptr;
  guint portal_subscription = 0;
  GSettings* settings = nullptr;
};

// Built on first use and kept until the process exits, so the signal handlers can reach it without
// being handed a pointer.
State& state() {
  static State s;
  return s;
}

void apply_from(DesktopScheme scheme, const char* source) {
  // Set before applying, because apply_desktop_scheme logs the source. Code that calls
  // apply_desktop_scheme directly leaves the earlier source in place.
  state().source = source;
  apply_desktop_scheme(scheme);
}

// A portal value arrives as "v" holding "u" (Read wraps it once more in some versions).
std::optional<std::uint32_t> portal_number(GVariant* value) {
  // Taking an extra reference lets the loop release what it holds at each level without touching
  // the caller's. A uint32 1 inside two variants is unwrapped twice and gives 1; any other final
  // type gives nullopt.
  GVariant* inner = g_variant_ref(value);
  while (g_variant_is_of_type(inner, G_VARIANT_TYPE_VARIANT)) {
    GVariant* next = g_variant_get_variant(inner);
    g_variant_unref(inner);
    inner = next;
  }
  std::optional<std::uint32_t> number;
  if (g_variant_is_of_type(inner, G_VARIANT_TYPE_UINT32)) number = g_variant_get_uint32(inner);
  g_variant_unref(inner);
  return number;
}

// Serves both as the change handler and, called directly, as the first read of the setting.
void on_gsettings_changed(GSettings* settings, const char* key, gpointer) {
  gchar* value = g_settings_get_string(settings, key);
  apply_from(scheme_from_gsettings_value(value ? value : ""), "gsettings");
  g_free(value);
}

void follow_gsettings() {
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return;
  // TRUE also searches the parent schema sources. The lookup comes first because g_settings_new
  // aborts the process when a schema is not installed, and reading a key the schema lacks is fatal
  // too.
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, kGnomeInterface, TRUE);
  if (!schema) return;
  const bool has_key = g_settings_schema_has_key(schema, kColorScheme);
  g_settings_schema_unref(schema);
  if (!has_key) return;
  state().settings = g_settings_new(kGnomeInterface);
  g_signal_connect(state().settings, "changed::color-scheme", G_CALLBACK(on_gsettings_changed), nullptr);
  // Must come after the connect: GSettings promises change signals for a key only once it has been
  // read with a handler attached. It also applies the present value.
  on_gsettings_changed(state().settings, kColorScheme, nullptr);
}

void on_portal_changed(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                       gpointer) {
  const gchar* space = nullptr;
  const gchar* key = nullptr;
  GVariant* value = nullptr;
  // The two strings are borrowed from parameters and must not be freed, while value is a new
  // reference, released below.
  g_variant_get(parameters, "(&s&sv)", &space, &key, &value);
  // The subscription already filters on the namespace as first argument, but other keys of that
  // namespace still arrive and are ignored here.
  if (g_strcmp0(space, kAppearance) == 0 && g_strcmp0(key, kColorScheme) == 0) {
    if (auto number = portal_number(value)) apply_from(scheme_from_portal_value(*number), "portal");
  }
  g_variant_unref(value);
}

void on_portal_read(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
  std::optional<std::uint32_t> number;
  if (reply) {
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    number = portal_number(value);
    g_variant_unref(value);
    g_variant_unref(reply);
  }
  // Covers a failed or timed-out call as well as a reply that holds no uint32. In the second case
  // error is null, hence the substitute text in the log.
  if (!number) {
    logger("host")->debug("desktop colour scheme: no settings portal ({}), trying GSettings",
                          error ? error->message : "no number");
    if (error) g_error_free(error);
    follow_gsettings();
    return;
  }
  State& s = state();
  s.portal_subscription = g_dbus_connection_signal_subscribe(
      s.bus, kPortalName, kPortalSettings, "SettingChanged", kPortalPath, kAppearance, G_DBUS_SIGNAL_FLAGS_NONE,
      on_portal_changed, nullptr, nullptr);
  // Applies the value just read, since the subscription reports only later changes.
  apply_from(scheme_from_portal_value(*number), "portal");
}

}  // namespace

DesktopScheme scheme_from_portal_value(std::uint32_t value) {
  if (value == 1) return DesktopScheme::dark;
  if (value == 2) return DesktopScheme::light;
  return DesktopScheme::no_preference;
}

DesktopScheme scheme_from_gsettings_value(std::string_view value) {
  if (value == "prefer-dark") return DesktopScheme::dark;
  if (value == "prefer-light") return DesktopScheme::light;
  return DesktopScheme::no_preference;
}

// The inverse of scheme_name, with "default" standing for no_preference. Unknown text gives
// nullopt, so callers can tell it from a real "default".
std::optional<DesktopScheme> scheme_from_name(std::string_view name) {
  if (name == "dark") return DesktopScheme::dark;
  if (name == "light") return DesktopScheme::light;
  if (name == "default") return DesktopScheme::no_preference;
  return std::nullopt;
}

std::string_view scheme_name(DesktopScheme scheme) {
  switch (scheme) {
    case DesktopScheme::dark:
      return "dark";
    case DesktopScheme::light:
      return "light";
    default:
      return "default";
  }
}

void apply_desktop_scheme(DesktopScheme scheme) {
  state().scheme = scheme;
  GtkSettings* settings = gtk_settings_get_default();
  // GTK has no settings object without a default screen; the scheme is still remembered in State.
  if (!settings) return;
  // GTK's preference is a plain yes or no, so light and no_preference both become FALSE.
  const gboolean dark = scheme == DesktopScheme::dark ? TRUE : FALSE;
  gboolean current = FALSE;
  g_object_get(settings, "gtk-application-prefer-dark-theme", &current, nullptr);
  // Writing an unchanged property would still notify its listeners, so equal values are skipped.
  if (current != dark) g_object_set(settings, "gtk-application-prefer-dark-theme", dark, nullptr);
  logger("host")->debug("desktop colour scheme {} (from {})", scheme_name(scheme), state().source);
}

void follow_desktop_color_scheme() {
  State& s = state();
  if (s.started) return;
  // Set before any source is tried, so even a failed start is not repeated and handlers are not
  // connected twice.
  s.started = true;
  GError* error = nullptr;
  s.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!s.bus) {
    if (error) g_error_free(error);
    follow_gsettings();
    return;
  }
  // The flag keeps the bus from launching a portal that is not running, and the timeout is 2000
  // ms. Either failure reaches on_portal_read as an error and leads to GSettings.
  g_dbus_connection_call(s.bus, kPortalName, kPortalPath, kPortalSettings, "Read",
                         g_variant_new("(ss)", kAppearance, kColorScheme), G_VARIANT_TYPE("(v)"),
                         G_DBUS_CALL_FLAGS_NO_AUTO_START, 2000, nullptr, on_portal_read, nullptr);
}

DesktopScheme current_desktop_scheme() { return state().scheme; }

// The view points into the stored string, so copy it if it must survive the next change of scheme.
std::string_view desktop_scheme_source() { return state().source; }

}  // namespace hm::host
