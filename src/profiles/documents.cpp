/*
 * Reads and writes the active profile's configuration, themes and shaders as plain text files.
 * Calls look up the active profile again through profiles.h, build a path below its folder, then
 * read with read_text_file or write with atomic_file. No state is kept between calls, so a switch
 * of profile takes effect at the next one. When save_config is to keep the previous file, it must
 * do so before the write replaces it.
 */
#include "profiles/documents.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "atomic_file/atomic_file.h"
#include "profiles/profiles.h"
#include "profiles/text.h"
#include "text/utf8.h"

namespace hm::profiles {

namespace fs = std::filesystem;
using atomic_file::throw_errno;

namespace {

// The part after the last "." of a file name; a name whose only "." is its first
// character has none.
bool has_json_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view ext = name.substr(dot + 1);
  if (ext.size() != 4) return false;
  const char* want = "json";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = ext[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != want[i]) return false;
  }
  return true;
}

// A clock set before 1970 gives 0 instead of wrapping to a huge unsigned number.
uint64_t now_ms() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
  return ms > 0 ? static_cast<uint64_t>(ms) : 0;
}

// Keeps the file at `path` (after links) as <name>.unreadable-<epoch ms> beside it and
// answers where; nothing when there is no file. A hard link costs nothing and the
// following rename leaves it holding the old content.
std::optional<fs::path> keep_previous_copy(const fs::path& path) {
  // The link is followed first, so that the backup holds the real file's content and lies in that
  // file's folder, not beside the link.
  const fs::path file = atomic_file::resolve_links(path);
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw_errno(errno);
  }
  const std::string base = file.filename().string() + ".unreadable-" + std::to_string(now_ms());
  // A name already taken moves on to the next: the plain name, then "-2", "-3" and so on; a clash
  // at "-100" throws.
  for (int attempt = 1;; ++attempt) {
    const fs::path backup =
        file.parent_path() / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
    if (::link(file.c_str(), backup.c_str()) == 0) return backup;
    const int err = errno;
    if (err == EEXIST && attempt < 100) continue;
    if (err == EEXIST) throw_errno(err);
    // File systems without hard links get a copy.
    atomic_file::WriteOptions options;
    options.replace_existing = false;
    // A false answer goes round the loop again with the next number.
    if (atomic_file::clone_or_copy(file, backup, options)) return backup;
  }
}

fs::path documents_folder_of_active_profile(DocumentKind kind) {
  return ensure_profile_dir(read_active_profile()) /
         (kind == DocumentKind::theme ? "themes" : "shaders");
}

}  // namespace

std::string display_path(const fs::path& path) { return hm::text::utf8_lossy(path.native()); }

std::optional<std::string> read_active_config() {
  // Outside the try on purpose: an ENOENT raised while resolving the profile propagates and is not
  // mistaken for a profile without a configuration.
  const fs::path path = active_config_path();
  try {
    return read_text_file(path);
  } catch (const atomic_file::IoError& e) {
    if (e.errnum == ENOENT) return std::nullopt;
    throw;
  }
}

std::string load_config() { return read_active_config().value_or(std::string()); }

std::optional<fs::path> save_config(std::string_view text, bool keep_previous) {
  const fs::path path = active_config_path();
  ensure_parent_dir(path);
  std::optional<fs::path> kept;
  if (keep_previous) kept = keep_previous_copy(path);
  atomic_file::write_file(path, text);
  return kept;
}

fs::path documents_dir(DocumentKind kind) {
  const fs::path folder = documents_folder_of_active_profile(kind);
  create_dirs(folder);
  return folder;
}

std::vector<std::string> list_documents(DocumentKind kind) {
  const fs::path folder = documents_dir(kind);
  std::vector<std::string> names;
  for (auto& name : folder_entries(folder, EntryKind::regular_file))
    if (has_json_extension(name)) names.push_back(std::move(name));
  // The folder gives its names in no fixed order; sorting by bytes keeps the answer stable.
  std::sort(names.begin(), names.end());
  std::vector<std::string> texts;
  texts.reserve(names.size());
  // One file that cannot be read or is not UTF-8 makes the whole listing throw.
  for (const auto& name : names) texts.push_back(read_text_file(folder / name));
  return texts;
}

fs::path save_document(DocumentKind kind, std::string_view name, std::string_view content) {
  // Different names can meet in one file: "a b" and "a.b" both become a_b.json, and the later save
  // replaces the earlier.
  const fs::path file = documents_dir(kind) / (sanitize_profile_name(name) + ".json");
  atomic_file::write_file(file, content);
  return file;
}

}  // namespace hm::profiles
