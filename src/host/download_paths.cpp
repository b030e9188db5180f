// File names and folders of downloads (no GTK here; downloads.cpp wires them to WebKit).
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/downloads.h"
#include "host/windows.h"

namespace hm::host {

bool is_own_blob(std::string_view uri) {
  std::string prefix = std::string("blob:") + kOwnOrigin + "/";
  return uri.substr(0, prefix.size()) == prefix;
}

std::string safe_download_name(std::string_view suggested) {
  std::string_view base = suggested;
  if (auto slash = base.find_last_of("/\\"); slash != std::string_view::npos) base = base.substr(slash + 1);
  std::string out;
  for (char c : base) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) continue;
    out.push_back(c);
  }
  // Not hidden, not "." or "..".
  size_t dots = out.find_first_not_of('.');
  out = dots == std::string::npos ? std::string() : out.substr(dots);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.empty()) return "download";
  // Keep under the usual 255-byte limit, leaving room for " (n)".
  if (out.size() > 200) out.resize(200);
  return out;
}

std::filesystem::path download_folder(const char* xdg_download_dir, const std::filesystem::path& home, std::string* error) {
  std::filesystem::path folder =
      xdg_download_dir && *xdg_download_dir ? std::filesystem::path(xdg_download_dir) : home / "Downloads";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec && error) *error = ec.message();
  return folder;
}

std::optional<std::filesystem::path> reserve_download_file(const std::filesystem::path& folder, const std::string& name,
                                                           std::string* error) {
  std::string stem = name;
  std::string ext;
  // "x.json" → "x" + ".json"; "archive.tar.gz" keeps ".gz" only; a name that is all extension keeps it whole.
  if (auto dot = name.find_last_of('.'); dot != std::string::npos && dot > 0) {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
  for (int n = 1; n < 10000; ++n) {
    std::string candidate = n == 1 ? name : stem + " (" + std::to_string(n) + ")" + ext;
    std::filesystem::path path = folder / candidate;
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    if (errno != EEXIST) {
      if (error) *error = std::strerror(errno);
      return std::nullopt;
    }
  }
  if (error) *error = "too many files with this name";
  return std::nullopt;
}

}  // namespace hm::host
