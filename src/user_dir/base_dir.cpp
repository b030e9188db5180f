#include "user_dir/base_dir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace hm {

std::filesystem::path home_dir() {
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home);
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* result = nullptr;
  int rc = getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result);
  if (rc == 0 && result && result->pw_dir && *result->pw_dir) return std::filesystem::path(result->pw_dir);
  throw std::runtime_error(std::string("Unable to determine home directory: ") +
                           (rc ? std::strerror(rc) : "no home folder for this user"));
}

std::filesystem::path base_dir() { return home_dir() / ".harrowmint"; }

std::filesystem::path ensure_base_dir() {
  auto dir = base_dir();
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("Unable to create " + dir.string() + ": " + std::strerror(errno));
  return dir;
}

}  // namespace hm
