#pragma once
// Reading a profile's text files.

#include <filesystem>
#include <string>
#include <string_view>

namespace hm::profiles {

// The whole file as UTF-8 text. Throws atomic_file::IoError: the system's text, "Is a
// directory", "the path is not a regular file" (FIFOs and devices are never opened for
// reading, so nothing blocks), "stream did not contain valid UTF-8".
std::string read_text_file(const std::filesystem::path& path);

}  // namespace hm::profiles
