/*
 * Checks that the colour-scheme values of the desktop portal and of GSettings map to one enum, and
 * that applying a scheme sets GTK's dark preference and the current scheme. That preference is
 * shared by the whole process, so the steps of the second test build on each other.
 */
#include "host/desktop_scheme.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace {

using hm::host::DesktopScheme;

TEST(DesktopScheme, ReadsPortalAndGSettingsValues) {
  EXPECT_EQ(hm::host::scheme_from_portal_value(0), DesktopScheme::no_preference);
  EXPECT_EQ(hm::host::scheme_from_portal_value(1), DesktopScheme::dark);
  EXPECT_EQ(hm::host::scheme_from_portal_value(2), DesktopScheme::light);
  // Numbers without a meaning here fall back to no preference instead of failing.
  EXPECT_EQ(hm::host::scheme_from_portal_value(7), DesktopScheme::no_preference);
  EXPECT_EQ(hm::host::scheme_from_gsettings_value("prefer-dark"), DesktopScheme::dark);
  EXPECT_EQ(hm::host::scheme_from_gsettings_value("prefer-light"), DesktopScheme::light);
  EXPECT_EQ(hm::host::scheme_from_gsettings_value("default"), DesktopScheme::no_preference);
  EXPECT_EQ(hm::host::scheme_from_gsettings_value(""), DesktopScheme::no_preference);
  EXPECT_EQ(hm::host::scheme_from_name("light"), DesktopScheme::light);
  // Names are case-sensitive, and an unknown one gives no value rather than a default.
  EXPECT_EQ(hm::host::scheme_from_name("Light"), std::nullopt);
  EXPECT_EQ(hm::host::scheme_name(DesktopScheme::no_preference), "default");
}

TEST(DesktopScheme, CopiesTheSchemeIntoGtksDarkPreference) {
  // GTK's default settings object needs a display, so the test is skipped without one.
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  auto prefers_dark = [] {
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    return dark == TRUE;
  };
  hm::host::apply_desktop_scheme(DesktopScheme::dark);
  EXPECT_TRUE(prefers_dark());
  hm::host::apply_desktop_scheme(DesktopScheme::light);
  EXPECT_FALSE(prefers_dark());
  // Dark is set again first; otherwise the preference would already be off and the next step would
  // prove nothing.
  hm::host::apply_desktop_scheme(DesktopScheme::dark);
  hm::host::apply_desktop_scheme(DesktopScheme::no_preference);
  EXPECT_FALSE(prefers_dark());
  EXPECT_EQ(hm::host::current_desktop_scheme(), DesktopScheme::no_preference);
}

}  // namespace
