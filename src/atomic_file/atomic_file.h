#pragma once
// Crash-safe replacement of whole files.
//
// A write goes to a temporary file in the target's own folder (created exclusively, mode
// 0600, a hidden name that never ends in ".json" so folder listings do not take it for a
// document), is flushed to disk, renamed over the target and the folder is flushed too.
// A crash or kill at any moment leaves either the old or the new content, never a
// truncated or empty file. The target's permission bits are kept. Temporary files that a
// killed save left behind are removed by a later save of the same target once they are
// ten minutes old (or, on request, as soon as no live writer holds them: a writer holds
// an exclusive flock on its temporary file until it is renamed).

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hm::atomic_file {

// A failed file operation. what() is the system's text for the error (strerror), or a
// plain sentence for failures that have no errno.
struct IoError : std::runtime_error {
  IoError(int error_number, const std::string& message)
      : std::runtime_error(message), errnum(error_number) {}
  int errnum;  // 0 when the failure has no errno
};

// Throws IoError with strerror(error_number).
[[noreturn]] void throw_errno(int error_number);

enum class Links {
  // A target that is a symbolic link (or a chain of them) is resolved and the file it
  // points to is replaced; the link stays a link. A dangling link creates its target.
  follow,
  // The link itself is replaced by a regular file (for files whose path must never lead
  // somewhere else, such as the control server's connection file).
  replace_link,
};

// Which temporary files of the target, left by a killed save, a successful save removes.
enum class LeftTemporaries {
  ten_minutes_old,  // those older than any save could take
  unheld,           // every one no live writer holds (files only this program writes)
};

struct WriteOptions {
  Links links = Links::follow;
  // Permission bits of a file that did not exist before. An existing file keeps its own.
  mode_t new_file_mode = 0600;
  // Permission bits the file gets whatever it had before.
  std::optional<mode_t> mode;
  LeftTemporaries left_temporaries = LeftTemporaries::ten_minutes_old;
  // With false the write never replaces a file that exists by the time of the rename;
  // returns false in that case (the temporary file is removed).
  bool replace_existing = true;
};

// Replaces `target` with `content`. The target's folder must exist.
// Returns true when the content was put in place (false only with
// replace_existing == false and a file already there). Throws IoError.
bool write_file(const std::filesystem::path& target, std::string_view content,
                const WriteOptions& options = {});

// Copies `source` (a regular file, or a symbolic link to one) over `destination` through
// the same temporary-file-and-rename path; the copy gets the source's permission bits.
// The data is shared with a reflink where the file system can, else copied.
// Throws IoError; a source of any other type fails with
// "the source path is neither a regular file nor a symlink to a regular file".
bool clone_or_copy(const std::filesystem::path& source, const std::filesystem::path& destination,
               const WriteOptions& options = {});

// Follows `path` through symbolic links (relative ones against their own folder) to the
// path of the final non-link entry, which need not exist. Throws IoError (ELOOP).
std::filesystem::path resolve_links(const std::filesystem::path& path);

// True when a name is one of this module's temporary files.
bool is_temporary_name(std::string_view file_name);

}  // namespace hm::atomic_file
