#pragma once
// Following the desktop's light or dark preference. GTK's own "prefer dark"
// setting is what the web views turn into the page's prefers-color-scheme, so the
// desktop's choice is copied into it at start and whenever the desktop changes it.
// Sources, first that answers: the settings portal (org.freedesktop.appearance
// color-scheme), then GSettings (org.gnome.desktop.interface color-scheme).
// No GTK types in this header.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hm::host {

enum class DesktopScheme { no_preference, dark, light };

/** The portal's value: 1 prefers dark, 2 prefers light, anything else no preference. */
DesktopScheme scheme_from_portal_value(std::uint32_t value);
/** GSettings' value: "prefer-dark", "prefer-light"; anything else no preference. */
DesktopScheme scheme_from_gsettings_value(std::string_view value);
/** "dark", "light" or "default" (no preference); nothing for any other text. */
std::optional<DesktopScheme> scheme_from_name(std::string_view name);
std::string_view scheme_name(DesktopScheme scheme);

/**
 * Starts following the desktop (main thread, once GTK is initialised; later calls
 * do nothing). Answers at once: the portal is asked asynchronously.
 */
void follow_desktop_color_scheme();

/** Copies a scheme into GTK's dark preference, as a change from the desktop does (main thread). */
void apply_desktop_scheme(DesktopScheme scheme);

/** The scheme last applied, and where it came from ("portal", "gsettings", "test", "none"). */
DesktopScheme current_desktop_scheme();
std::string_view desktop_scheme_source();

}  // namespace hm::host
