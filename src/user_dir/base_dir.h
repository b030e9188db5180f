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

// base_dir(), created with mode 0700 when missing, for start-up (the control state and the
// web data folder), then made private with `make_user_folders_private`. Throws
// std::runtime_error("Unable to create <folder>: <reason>") and that function's errors.
std::filesystem::path ensure_base_dir();

// The per-user folder holds the control token, the helper launcher agents run and the
// users' provider keys, so only its owner may reach it: `base`, and the folders the program
// creates in it (profiles, each profile and its four sub-folders, logs, control, webview,
// webview-cache), when the user owns them, lose every permission bit of group and others
// (0777 becomes 0700), and control-api.json keeps at most 0600. `base` may be a link and is
// followed; below it no link is: a link at any of these names is left as it is, and so is
// what it points to. What is missing or not a folder (or, for control-api.json, not a regular
// file) is left to the code that writes there. A folder that belongs to
// another user is refused: throws std::runtime_error naming it and the owner's uid; so does
// a failed chmod.
void make_user_folders_private(const std::filesystem::path& base);

}  // namespace hm
