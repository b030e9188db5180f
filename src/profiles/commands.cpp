#include "profiles/commands.h"

#include "host/command.h"
#include "profiles/debug_log.h"
#include "profiles/documents.h"
#include "profiles/profiles.h"
#include "profiles/system_locale.h"

namespace hm::profiles {

using hm::host::Call;
using nlohmann::json;

void register_profile_commands(hm::host::CommandTable& table) {
  table.add_sync("list_profiles", [](const Call&) { return json(list_profiles()); });
  table.add_sync("get_active_profile", [](const Call&) { return json(read_active_profile()); });
  table.add_sync("create_profile",
                 [](const Call& c) { return json(create_profile(c.text("name"))); });
  table.add_sync("set_active_profile",
                 [](const Call& c) { return json(write_active_profile(c.text("name"))); });

  table.add_sync("load_config", [](const Call&) { return json(load_config()); });
  table.add_sync("save_config", [](const Call& c) {
    const std::string config = c.text("config");
    const bool keep_previous = c.bool_or_null("keepPrevious").value_or(false);
    // A window still holding another profile's document never writes it into this one's file.
    if (const auto profile = c.text_or_null("profile"); profile && *profile != read_active_profile()) {
      throw hm::host::CommandError("The configuration was loaded for profile '" + *profile +
                                   "', which is no longer active.");
    }
    // Answers where the replaced file was kept, so the user can be told.
    const auto kept = save_config(config, keep_previous);
    return kept ? json(display_path(*kept)) : json(nullptr);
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
