#pragma once
// The per-user folder ~/.harrowmint, where configuration, logs and web data live.

#include <filesystem>
#include <stdexcept>

namespace hm {

// The user's home folder: HOME when set and non-empty, else the account's entry in the
// user database. Throws std::runtime_error("Unable to determine home directory: ...").
std::filesystem::path home_dir();

// ~/.harrowmint; nothing is created. Throws std::runtime_error when the home folder is unknown.
// Code that writes below it creates the folders it needs (and passes the system's error on).
std::filesystem::path base_dir();

// base_dir(), created with mode 0700 when missing (an existing folder's mode is kept), for
// start-up. Throws std::runtime_error("Unable to create <folder>: <reason>") as well.
std::filesystem::path ensure_base_dir();

}  // namespace hm
