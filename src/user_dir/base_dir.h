#pragma once
// The per-user folder ~/.harrowmint, where configuration, logs and web data live.

#include <filesystem>
#include <stdexcept>

namespace hm {

// The user's home folder: HOME when set and non-empty, else the account's entry in the
// user database. Throws std::runtime_error("Unable to determine home directory: ...").
std::filesystem::path home_dir();

// ~/.harrowmint, created with mode 0700 when missing (an existing folder's mode is kept).
// Throws std::runtime_error with the reason when the home folder is unknown or the
// folder cannot be created.
std::filesystem::path base_dir();

}  // namespace hm
