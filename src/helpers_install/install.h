#pragma once
// Installs the helper programs into the per-user folder: the control command-line tool
// (launcher, script and the instructions file for agents) and the MCP server script.
// Every installation replaces the files whole through the atomic writer, so a helper that
// runs meanwhile reads either the old or the new text, never half a file.

#include <filesystem>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace hm::host {
class CommandTable;
}

namespace hm::helpers_install {

// A failed installation step: the system's message followed by " (os error N)".
struct InstallError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the files go, under the per-user folder `base_dir`.
struct HelperPaths {
  std::filesystem::path launcher;      // base_dir/harrowmintctl
  std::filesystem::path cli_script;    // base_dir/harrowmintctl.mjs
  std::filesystem::path instructions;  // base_dir/harrowmintctl-help.txt
  std::filesystem::path connection;    // base_dir/control-api.json
  std::filesystem::path mcp_script;    // base_dir/control/harrowmint-mcp.mjs
};
HelperPaths helper_paths(const std::filesystem::path& base_dir);

// The paths of the installed command-line tool as display text (invalid UTF-8 replaced).
struct ControlCliHelperPaths {
  std::string command_path;
  std::string script_path;
  std::string instructions_path;
  // {"commandPath":...,"scriptPath":...,"instructionsPath":...}, in this key order.
  std::string to_json_text() const;
};

// The instructions file's text: 26 lines, no line feed after the last.
std::string build_cli_help_text(const std::filesystem::path& base_dir);

// Writes the script, the launcher (then mode 0755) and the instructions, creating missing
// folders; new files get 0666 minus the umask, existing ones keep their mode. Stops at the
// first failure (files written before it stay). Throws InstallError.
ControlCliHelperPaths install_cli_helper(const std::filesystem::path& base_dir);

// The setup hook's step: installs the command-line tool under the user's per-user folder;
// a failure is one warning line on `err` and start-up goes on.
void install_cli_helper_at_start(const std::filesystem::path& base_dir, std::ostream& err);

// Writes control/harrowmint-mcp.mjs (creating the folder; mode as above, not executable:
// clients start it with `node`) and answers its path as display text. Throws InstallError.
std::string install_mcp_helper(const std::filesystem::path& base_dir);

// The setup hook's step for the MCP server, like install_cli_helper_at_start.
void install_mcp_helper_at_start(const std::filesystem::path& base_dir, std::ostream& err);

// install_control_cli_helper: installs into ~/.harrowmint and answers the paths;
// install_control_mcp_helper: the same for the MCP server, answering its path.
void register_helper_install_commands(hm::host::CommandTable& table);

}  // namespace hm::helpers_install
