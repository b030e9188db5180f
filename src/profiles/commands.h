#pragma once
// The page commands for profiles, stored documents, the debug log and the system locale.

namespace hm::host {
class CommandTable;
}

namespace hm::profiles {

// list_profiles, get_active_profile, create_profile, set_active_profile, load_config,
// save_config, hold_config (needs the HeldConfig of held_config.h as managed state),
// get_config_path_display, list_custom_themes, save_custom_theme,
// get_custom_themes_path_display, list_custom_shaders, save_custom_shader,
// get_custom_shaders_path_display, get_debug_log_path_display, debug_log,
// get_system_locale. All run on the main thread.
void register_profile_commands(hm::host::CommandTable& table);

}  // namespace hm::profiles
