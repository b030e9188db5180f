#pragma once
// The active profile's documents: config.json, custom themes and custom shaders. The
// contents are opaque text, stored exactly as given. Errors as in profiles.h.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hm::profiles {

// The configuration text; "" only when the profile has no config.json. Any other failure
// to reach or read it (permissions, not UTF-8, not a regular file) throws, so a caller
// never takes an unreadable file for a missing one.
std::string load_config();

// For native readers (the control API's presets): the active profile's configuration
// text, or nullopt when it has none. Throws like load_config.
std::optional<std::string> read_active_config();

// Replaces the configuration atomically (a new file gets mode 0600, an existing one keeps
// its mode). With keep_previous, the file being replaced is first kept beside it as
// config.json.unreadable-<epoch ms> (answered; nothing when there was no file); if that
// fails nothing is written.
std::optional<std::filesystem::path> save_config(std::string_view text, bool keep_previous = false);

enum class DocumentKind { theme, shader };

// The themes or shaders folder of the active profile (created when missing).
std::filesystem::path documents_dir(DocumentKind kind);
// The texts of every "*.json" regular file there (extension in any case), by file name.
std::vector<std::string> list_documents(DocumentKind kind);
// Writes <sanitised name>.json there and returns its full path.
std::filesystem::path save_document(DocumentKind kind, std::string_view name,
                                    std::string_view content);

// A path as display text: bytes that are not valid UTF-8 become U+FFFD.
std::string display_path(const std::filesystem::path& path);

}  // namespace hm::profiles
