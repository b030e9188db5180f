#include "profiles/commands.h"

#include "host/command.h"
#include "profiles/debug_log.h"
#include "profiles/documents.h"
#include "profiles/held_config.h"
#include "profiles/profiles.h"
#include "profiles/system_locale.h"

namespace hm::profiles {

using hm::host::Call;
using nlohmann::json;

namespace {

// The active profile, after checking that a document loaded for `profile` belongs to it: a
// window still holding another profile's document never writes it into this one's file.
std::string profile_of_document(const Call& c) {
  std::string active = read_active_profile();
  if (const auto profile = c.text_or_null("profile"); profile && *profile != active) {
    throw hm::host::CommandError("The configuration was loaded for profile '" + *profile +
                                 "', which is no longer active.");
  }
  return active;
}

// The held document, when the host keeps one (hosts built without it only save).
std::shared_ptr<HeldConfig> held_config(const Call& c) {
  return c.app ? c.app->state().try_get<HeldConfig>() : nullptr;
}

}  // namespace

void register_profile_commands(hm::host::CommandTable& table) {
  table.add_sync("list_profiles", [](const Call&) { return json(list_profiles()); });
  table.add_sync("get_active_profile", [](const Call&) { return json(read_active_profile()); });
  table.add_sync("create_profile",
                 [](const Call& c) { return json(create_profile(c.text("name"))); });
  table.add_sync("set_active_profile", [](const Call& c) {
    const std::string name = c.text("name");
    const std::string active = write_active_profile(name);
    if (auto held = held_config(c)) held->drop();
    return json(active);
  });

  table.add_sync("load_config", [](const Call&) { return json(load_config()); });
  table.add_sync("save_config", [](const Call& c) {
    const std::string config = c.text("config");
    const bool keep_previous = c.bool_or_null("keepPrevious").value_or(false);
    const std::string profile = profile_of_document(c);
    // Answers where the replaced file was kept, so the user can be told.
    const auto kept = save_config(config, keep_previous);
    if (auto held = held_config(c)) held->saved(profile, config);
    return kept ? json(display_path(*kept)) : json(nullptr);
  });
  // The window's latest document, held (not written) until a save carries it; the host
  // writes it when a window goes or at exit if none did.
  table.add_sync("hold_config", [](const Call& c) {
    std::string config = c.text("config");
    const bool keep_previous = c.bool_or_null("keepPrevious").value_or(false);
    std::string profile = profile_of_document(c);
    c.state<HeldConfig>("heldConfig")->hold({std::move(profile), std::move(config), keep_previous});
    return json(nullptr);
  });
  table.add_sync("get_config_path_display",
                 [](const Call&) { return json(display_path(active_config_path())); });

  for (DocumentKind kind : {DocumentKind::theme, DocumentKind::shader}) {
    const std::string noun = kind == DocumentKind::theme ? "theme" : "shader";
    table.add_sync("list_custom_" + noun + "s",
                   [kind](const Call&) { return json(list_documents(kind)); });
    table.add_sync("save_custom_" + noun, [kind](const Call& c) {
      const std::string name = c.text("name");
      const std::string content = c.text("content");
      return json(display_path(save_document(kind, name, content)));
    });
    table.add_sync("get_custom_" + noun + "s_path_display",
                   [kind](const Call&) { return json(display_path(documents_dir(kind))); });
  }

  table.add_sync("get_debug_log_path_display",
                 [](const Call&) { return json(display_path(debug_log_path())); });
  table.add_sync("debug_log", [](const Call& c) {
    const std::string level = c.text("level");
    const std::string scope = c.text("scope");
    const std::string message = c.text("message");
    const auto payload = c.text_or_null("payload");
    debug_log(level, scope, message, payload);
    return json(nullptr);
  });
  table.add_sync("get_system_locale", [](const Call&) {
    const auto locale = system_locale();
    return locale ? json(*locale) : json(nullptr);
  });
}

}  // namespace hm::profiles
