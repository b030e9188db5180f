#pragma once
// The helper programs' texts as the program holds them; the installed files are written
// from these byte for byte. The two scripts are built from helpers/src/ at build time
// (helpers/build.mjs); the launcher is small enough to live here.

#include <string_view>

namespace hm::helpers_install {

// harrowmintctl.mjs: the control command-line tool, an ES module (no "#!" line).
std::string_view control_cli_script();

// harrowmint-mcp.mjs: the MCP server, first line "#!/usr/bin/env node".
std::string_view control_mcp_script();

// The sh launcher `harrowmintctl`, which runs harrowmintctl.mjs beside it with the `node`
// on the PATH and every argument.
inline constexpr std::string_view kControlCliLauncher =
    "#!/usr/bin/env sh\n"
    "SCRIPT_DIR=$(CDPATH= cd -- \"$(dirname -- \"$0\")\" && pwd)\n"
    "exec node \"$SCRIPT_DIR/harrowmintctl.mjs\" \"$@\"\n";

}  // namespace hm::helpers_install
