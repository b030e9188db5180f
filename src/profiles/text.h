#pragma once
// Small text and file helpers shared by the profile code.

#include <filesystem>
#include <string>
#include <string_view>

namespace hm::profiles {

bool is_valid_utf8(std::string_view bytes);
// Invalid sequences replaced by U+FFFD (one per maximal invalid subpart).
std::string lossy_utf8(std::string_view bytes);

// The whole file as UTF-8 text. Throws atomic_file::IoError: the system's text, "Is a
// directory", "the path is not a regular file" (FIFOs and devices are never opened for
// reading, so nothing blocks), "stream did not contain valid UTF-8".
std::string read_text_file(const std::filesystem::path& path);

}  // namespace hm::profiles
