#pragma once
// Profiles in the per-user folder (~/.harrowmint):
//   active-profile.json      {"name": ...}, which profile is in use
//   config.json              configuration from before profiles existed; only ever copied
//   profiles/<name>/         config.json, themes/, shaders/, sessions/, terminals/
//
// Nothing is cached: every call reads active-profile.json again, so all windows and the
// control API always see the profile that is active now. Folders are created with mode
// 0700 (configuration holds the users' provider keys); files are replaced atomically.
//
// Every function throws std::runtime_error (hm::atomic_file::IoError for I/O) whose
// what() is the text to show: the system's error text, the JSON reader's text for a
// malformed active-profile.json, or "Unable to determine home directory: ...".

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace hm::profiles {

// ASCII letters, digits and "-" are kept, every other character (per Unicode scalar; an
// invalid UTF-8 sequence counts as one) becomes "_"; a result that is empty or only "_"
// is "default". Also names theme and shader files.
std::string sanitize_profile_name(std::string_view name);

std::filesystem::path profiles_dir();         // base folder / profiles (not created)
std::filesystem::path active_profile_file();  // base folder / active-profile.json

// Creates every missing folder above `path` (mode 0700).
void ensure_parent_dir(const std::filesystem::path& path);
// Creates `path` and every missing folder above it (mode 0700); an existing folder is fine.
void create_dirs(const std::filesystem::path& path);

// The names in `folder` of its regular files, or of its folders (links are neither),
// in the order the folder gives them. Throws the system's error text.
enum class EntryKind { regular_file, folder };
std::vector<std::string> folder_entries(const std::filesystem::path& folder, EntryKind kind);

// The profile folder of the sanitised name, with sessions, terminals, themes and shaders.
std::filesystem::path ensure_profile_dir(std::string_view name);

// The active profile's (sanitised) name. An active-profile.json whose metadata cannot be read
// (missing, or not reachable) is written naming "default"; a malformed one is an error with
// the reader's text and is left as it is.
std::string read_active_profile();
// Makes the sanitised name the active profile (creating its folders) and returns it.
std::string write_active_profile(std::string_view name);

// The active profile's config.json. A profile without one first receives a copy of the
// legacy config.json when that exists (the legacy file itself is never changed).
std::filesystem::path active_config_path();

// Profile folders by name, byte order, "default" always present.
std::vector<std::string> list_profiles();
// Creates the profile's folders (an existing profile is left alone); the active profile
// does not change. Returns the sanitised name.
std::string create_profile(std::string_view name);

}  // namespace hm::profiles
