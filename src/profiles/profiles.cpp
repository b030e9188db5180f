/*
 * Maps profile names to folders below the base folder and keeps the record of which profile is
 * active. Names pass through sanitize_profile_name before they become part of a path. Reading the
 * active profile can itself write: it creates missing folders and, without a reachable record, a
 * new one naming "default". active_config_path builds on that and may also copy the legacy
 * configuration into the profile.
 */
#include "profiles/profiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "atomic_file/atomic_file.h"
#include "profiles/active_profile_record.h"
#include "profiles/text.h"
#include "text/utf8.h"
#include "user_dir/base_dir.h"

namespace hm::profiles {

namespace fs = std::filesystem;
using atomic_file::throw_errno;

namespace {

constexpr const char* kSubFolders[] = {"sessions", "terminals", "themes", "shaders"};

// Closes the folder on every way out of folder_entries, including its throws.
struct Dir {
  DIR* dir;
  ~Dir() {
    if (dir) ::closedir(dir);
  }
};

// True when the metadata of `path` cannot be read: nothing is there, or it cannot be reached.
bool metadata_unreadable(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) != 0;
}

}  // namespace

std::string sanitize_profile_name(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  bool any_kept = false;
  for (std::size_t i = 0; i < name.size();) {
    // Stepping by whole sequences gives one "_" per character, not per byte: "Café 1" becomes
    // "Caf__1".
    std::size_t n = hm::text::utf8_step(name, i).length;
    const char c = name[i];
    const bool keep = n == 1 && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                 (c >= 'a' && c <= 'z') || c == '-');
    out.push_back(keep ? c : '_');
    any_kept = any_kept || keep;
    i += n;
  }
  // A "_" in the input does not count as kept, so "__" and a name made up of non-ASCII letters
  // both end as "default".
  if (!any_kept) return "default";
  return out;
}

fs::path profiles_dir() { return hm::base_dir() / "profiles"; }

fs::path active_profile_file() { return hm::base_dir() / "active-profile.json"; }

// Tries the folder itself first and climbs to the parent only on ENOENT, so an existing path costs
// one mkdir and one stat.
void create_dirs(const fs::path& path) {
  if (path.empty()) return;
  if (::mkdir(path.c_str(), 0700) == 0) return;
  int err = errno;
  if (err == ENOENT) {
    fs::path parent = path.parent_path();
    // Ends the recursion at the root or at the first part of a relative path.
    if (parent.empty() || parent == path) throw_errno(err);
    create_dirs(parent);
    if (::mkdir(path.c_str(), 0700) == 0) return;
    err = errno;
  }
  // EEXIST also covers another process creating the folder in the meantime. stat follows links, so
  // a link to a folder is accepted, while a plain file of that name throws EEXIST.
  if (err == EEXIST) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
  }
  throw_errno(err);
}

void ensure_parent_dir(const fs::path& path) { create_dirs(path.parent_path()); }

fs::path ensure_profile_dir(std::string_view name) {
  const fs::path dir = profiles_dir() / sanitize_profile_name(name);
  for (const char* sub : kSubFolders) create_dirs(dir / sub);
  return dir;
}

std::string write_active_profile(std::string_view name) {
  const std::string sanitized = sanitize_profile_name(name);
  // The folders come first, so the record does not name a profile whose folders could not be made.
  ensure_profile_dir(sanitized);
  const fs::path file = active_profile_file();
  ensure_parent_dir(file);
  atomic_file::write_file(file, format_active_profile_record(sanitized));
  return sanitized;
}

std::string read_active_profile() {
  const fs::path file = active_profile_file();
  ensure_parent_dir(file);
  // A record that is missing or cannot be reached is written afresh naming "default"; when
  // that write fails too, its error is the answer.
  if (metadata_unreadable(file)) return write_active_profile("default");
  const std::string stored = parse_active_profile_record(read_text_file(file));
  // The record may have been edited by hand, so its name is sanitised again: "../x" becomes "___x"
  // and stays one folder below profiles.
  const std::string sanitized = sanitize_profile_name(stored);
  ensure_profile_dir(sanitized);
  return sanitized;
}

fs::path active_config_path() {
  const fs::path dir = ensure_profile_dir(read_active_profile());
  const fs::path candidate = dir / "config.json";
  struct stat st {};
  // Only a missing file starts the copy; after any other stat error the path is returned as it is,
  // and the error surfaces when the file is read.
  if (::stat(candidate.c_str(), &st) != 0 && errno == ENOENT) {
    const fs::path legacy = hm::base_dir() / "config.json";
    if (::stat(legacy.c_str(), &st) == 0) {
      // Never over a config.json that another writer put there meanwhile.
      atomic_file::WriteOptions options;
      options.replace_existing = false;
      atomic_file::clone_or_copy(legacy, candidate, options);
    }
  }
  // The file may still not exist here, when there is no legacy configuration either.
  return candidate;
}

std::vector<std::string> folder_entries(const fs::path& folder, EntryKind kind) {
  Dir d{::opendir(folder.c_str())};
  if (!d.dir) throw_errno(errno);
  const unsigned char wanted = kind == EntryKind::folder ? DT_DIR : DT_REG;
  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on an error; clearing errno first is what tells the
    // two apart.
    errno = 0;
    dirent* entry = ::readdir(d.dir);
    if (!entry) {
      if (errno != 0) throw_errno(errno);
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = entry->d_type;
    // Some file systems do not report a type. lstat does not follow links, so they stay neither
    // file nor folder; an entry whose lstat fails is skipped.
    if (type == DT_UNKNOWN) {
      struct stat st {};
      if (::lstat((folder / entry->d_name).c_str(), &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == wanted) names.emplace_back(name);
  }
  return names;
}

std::vector<std::string> list_profiles() {
  ensure_profile_dir("default");
  std::vector<std::string> names;
  for (const auto& name : folder_entries(profiles_dir(), EntryKind::folder)) names.push_back(hm::text::utf8_lossy(name));
  std::stable_sort(names.begin(), names.end());
  // Two folder names with different invalid bytes can turn into the same text; sorting has put
  // them side by side, as unique needs.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  // A "default" that is a link to a folder satisfies ensure_profile_dir but is not reported by
  // folder_entries.
  if (std::find(names.begin(), names.end(), "default") == names.end())
    names.insert(names.begin(), "default");
  return names;
}

std::string create_profile(std::string_view name) {
  ensure_profile_dir(name);
  return sanitize_profile_name(name);
}

}  // namespace hm::profiles
