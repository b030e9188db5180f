#pragma once
// Putting a verified program in place of the running one: the new bytes are written next to
// it and renamed over it (crash-safe), keeping its permission bits. The running process keeps
// its old image; the next start runs the new program.

#include <filesystem>
#include <string_view>

namespace hm::updater {

// The program's own file (/proc/self/exe resolved). Throws std::runtime_error with a sentence
// for the user when it cannot be found, or when it was removed or replaced since the start.
std::filesystem::path running_program();

// Throws std::runtime_error with the text for the user; the file is untouched on failure.
void replace_program(const std::filesystem::path& program, std::string_view content);

}  // namespace hm::updater
