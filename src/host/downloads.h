// Downloads started by the app's own pages (a Blob link with `download`): saved in the
// user's download folder under the suggested name, never over an existing file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace hm::host {

/** A blob: address made by one of our own pages. */
bool is_own_blob(std::string_view uri);

/** The file name a suggested name becomes: its last path component, no control characters; "download" when nothing usable is left. */
std::string safe_download_name(std::string_view suggested);

/**
 * The download folder: `xdg_download_dir` when set, else `home`/Downloads. Created when
 * missing. An error text when it cannot be created.
 */
std::filesystem::path download_folder(const char* xdg_download_dir, const std::filesystem::path& home, std::string* error);

/**
 * Reserves a new file in `folder` for `name`: "name.ext", then "name (2).ext", "name (3).ext", ...
 * Created empty (mode 0666 before the umask) with O_EXCL, so two downloads never share a
 * file and nothing existing is overwritten. Answers the reserved path, or nullopt with the
 * system's error text.
 */
std::optional<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, const std::string& name,
                                                           std::string* error);

}  // namespace hm::host
