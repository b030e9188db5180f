/*
 * Writes the helper programs' files under a base folder, both as start-up steps and on a page's
 * command. Folder creation and writes run inside step, so file-system failures reach the caller as
 * InstallError with the system's text. The start-up wrappers turn exceptions into a warning line,
 * and the deferred command turns them into a failed reply. helper_paths alone decides the
 * locations, for the files and for the help text that names them.
 */
#include "helpers_install/install.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>

#include "atomic_file/atomic_file.h"
#include "helpers_install/helper_texts.h"
#include "host/command.h"
#include "profiles/documents.h"
#include "user_dir/base_dir.h"

namespace hm::helpers_install {

namespace fs = std::filesystem;

namespace {

// An error number of 0 adds no suffix; "Permission denied" with 13 becomes "Permission denied (os
// error 13)".
std::string os_error_text(const std::string& message, int error_number) {
  if (error_number == 0) return message;
  return message + " (os error " + std::to_string(error_number) + ")";
}

// The process's umask, read without changing it (Linux 4.7 and later report it); the
// set-and-restore fallback is only for kernels without that line.
mode_t current_umask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The value is octal: after "Umask:" the rest is a tab and "0022", where stoul skips the tab
    // and base 8 gives 022.
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  }
  // The umask call can only report the mask by setting one, so files that other threads create
  // between the two calls get 022.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Runs one installation step, turning file-system failures into InstallError.
template <typename Step>
void step(Step&& body) {
  try {
    body();
  } catch (const atomic_file::IoError& e) {
    throw InstallError(os_error_text(e.what(), e.errnum));
  } catch (const fs::filesystem_error& e) {
    // The text comes from the error code, because what() of a filesystem_error can also carry the
    // operation and the paths.
    throw InstallError(os_error_text(e.code().message(), e.code().value()));
  }
}

void create_parent_folders(const fs::path& file) {
  step([&] { fs::create_directories(file.parent_path()); });
}

// A new file gets 0666 minus the umask; a file that is there keeps its mode.
void write_helper_file(const fs::path& path, std::string_view content) {
  atomic_file::WriteOptions options;
  // With a umask of 022 this gives 0644.
  options.new_file_mode = 0666 & ~current_umask();
  step([&] { atomic_file::write_file(path, content, options); });
}

std::string text(const fs::path& path) { return hm::profiles::display_path(path); }

}  // namespace

HelperPaths helper_paths(const fs::path& base_dir) {
  // The fields are filled by position and all have the same type, so a changed order here or in
  // HelperPaths would still compile and mix up the files.
  return HelperPaths{
      base_dir / "harrowmintctl",
      base_dir / "harrowmintctl.mjs",
      base_dir / "harrowmintctl-help.txt",
      base_dir / "control-api.json",
      base_dir / "control" / "harrowmint-mcp.mjs",
  };
}

std::string ControlCliHelperPaths::to_json_text() const {
  // A plain nlohmann::json sorts its keys and would put instructionsPath before scriptPath.
  nlohmann::ordered_json value;
  value["commandPath"] = command_path;
  value["scriptPath"] = script_path;
  value["instructionsPath"] = instructions_path;
  return value.dump();
}

std::string build_cli_help_text(const fs::path& base_dir) {
  const HelperPaths paths = helper_paths(base_dir);
  const std::string command = text(paths.launcher);
  // The quotes let the printed command be pasted into a shell when the path holds spaces.
  const std::string quoted = "\"" + command + "\"";
  const std::string lines[] = {
      "Harrowmint local control CLI",
      "",
      "Use this exact command path for agents. Do not start with MCP.",
      "",
      "Start with:",
      quoted + " -h",
      "",
      "Rules:",
      "1. Harrowmint must already be running.",
      "2. Use the installed helper under ~/.harrowmint, not a repo-relative script path.",
      "3. The helper reads ~/.harrowmint/control-api.json automatically on every request.",
      "4. If the command says the connection file is stale, restart Harrowmint and rerun the same command.",
      "",
      "Useful commands:",
      quoted + " tabs",
      quoted + " read --tab active --lines 120",
      quoted + " send --tab active --text \"docker ps\" --enter",
      quoted + " wait-for-quiet --tab active --quiet-ms 1500",
      quoted + " run --tab active --text \"git status\"",
      "",
      "Installed files:",
      "- CLI command: " + command,
      "- CLI script: " + text(paths.cli_script),
      "- Help file: " + text(paths.instructions),
      "- Connection file: " + text(paths.connection),
      "- Optional MCP helper: " + text(paths.mcp_script),
  };
  std::string out;
  for (const std::string& line : lines) {
    // The loop variable refers to the array element itself, so comparing addresses finds the first
    // line, and the line feed goes only between lines.
    if (&line != &lines[0]) out += '\n';
    out += line;
  }
  return out;
}

ControlCliHelperPaths install_cli_helper(const fs::path& base_dir) {
  const HelperPaths paths = helper_paths(base_dir);
  for (const fs::path* file : {&paths.cli_script, &paths.launcher, &paths.instructions}) create_parent_folders(*file);
  // The script goes first because the launcher runs it: on a first install, a launcher that is in
  // place already has its script.
  write_helper_file(paths.cli_script, control_cli_script());
  // The launcher is the one file whose mode is set: it is put in place executable, and a link
  // at its name is replaced, never followed, so no file elsewhere is made executable or
  // overwritten with it.
  atomic_file::WriteOptions launcher;
  launcher.links = atomic_file::Links::replace_link;
  launcher.mode = 0755;
  step([&] { atomic_file::write_file(paths.launcher, kControlCliLauncher, launcher); });
  write_helper_file(paths.instructions, build_cli_help_text(base_dir));
  return ControlCliHelperPaths{text(paths.launcher), text(paths.cli_script), text(paths.instructions)};
}

std::string install_mcp_helper(const fs::path& base_dir) {
  const fs::path script = helper_paths(base_dir).mcp_script;
  create_parent_folders(script);
  write_helper_file(script, control_mcp_script());
  return text(script);
}

namespace {

template <typename Install>
void install_at_start(const char* what, std::ostream& err, Install&& install) {
  // Nothing derived from std::exception gets past this point, so a failed helper does not stop the
  // start-up step that called it.
  try {
    install();
  } catch (const std::exception& e) {
    err << "[harrowmint:warn:automation] Failed to install " << what << " helper | " << e.what() << "\n" << std::flush;
  }
}

}  // namespace

void install_cli_helper_at_start(const fs::path& base_dir, std::ostream& err) {
  install_at_start("~/.harrowmint/harrowmintctl", err, [&] { install_cli_helper(base_dir); });
}

void install_mcp_helper_at_start(const fs::path& base_dir, std::ostream& err) {
  install_at_start("~/.harrowmint/control/harrowmint-mcp.mjs", err, [&] { install_mcp_helper(base_dir); });
}

void register_helper_install_commands(hm::host::CommandTable& table) {
  // Answered as ready JSON text so the paths reach the page in their key order.
  table.add_deferred("install_control_cli_helper", [](const hm::host::Call&, hm::host::Responder responder) {
    try {
      // The answer is sent only after all three files are written; a failure at any of them goes
      // to the page as the error text.
      responder.ok_json_text(install_cli_helper(hm::base_dir()).to_json_text());
    } catch (const std::exception& e) {
      responder.fail(e.what());
    }
  });
  // The answer is a single string, so there is no key order to keep and a plain JSON value will
  // do.
  table.add_sync("install_control_mcp_helper",
                 [](const hm::host::Call&) { return nlohmann::json(install_mcp_helper(hm::base_dir())); });
}

}  // namespace hm::helpers_install
