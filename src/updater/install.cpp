/*
 * Finds the file of the running program and replaces it with new content. The path from
 * `running_program` is meant for `replace_program`, which tests the target first so that common
 * obstacles get a clear message, then leaves the write to the atomic file helper. Both report
 * failure as `std::runtime_error`.
 */
#include "updater/install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "atomic_file/atomic_file.h"

namespace hm::updater {

std::filesystem::path running_program() {
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("Could not find the running program: " + ec.message() + ".");
  // The kernel's mark of a program file that was removed or replaced since it started: what
  // is at that path now (if anything) is not what runs.
  constexpr std::string_view kGone = " (deleted)";
  const std::string text = path.string();
  // The strict size comparison means a path that is nothing but the mark does not count as marked.
  if (text.size() > kGone.size() && text.compare(text.size() - kGone.size(), kGone.size(), kGone) == 0)
    throw std::runtime_error("The program file of Harrowmint was replaced or removed while it runs; restart Harrowmint "
                             "before updating it.");
  return path;
}

void replace_program(const std::filesystem::path& program, std::string_view content) {
  auto folder = program.parent_path();
  struct stat info {};
  if (::stat(program.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    throw std::runtime_error("Could not find the program file " + program.string() + ".");
  // The folder must be writable as well as the file, because a rename changes the folder's
  // entries.
  if (::access(folder.c_str(), W_OK) != 0 || ::access(program.c_str(), W_OK) != 0)
    throw std::runtime_error("This copy of Harrowmint is in a folder it cannot change (" + folder.string() +
                             "); update it with the tool that installed it.");
  hm::atomic_file::WriteOptions options;
  // Drops the file type and keeps the permission bits with setuid, setgid and sticky: 0100755
  // becomes 0755.
  options.mode = info.st_mode & 07777;
  try {
    hm::atomic_file::write_file(program, content, options);
  } catch (const hm::atomic_file::IoError& e) {
    throw std::runtime_error("Could not replace " + program.string() + ": " + e.what() + ".");
  }
}

}  // namespace hm::updater
