// Installs the helper programs under DIR/.harrowmint exactly as the app's start-up does
// (warnings on standard error), for tests of the installed helpers.
//
//   install_helpers --home DIR

#include <stdlib.h>

#include <iostream>
#include <string>

#include "helpers_install/install.h"
#include "user_dir/base_dir.h"

int main(int argc, char** argv) {
  if (argc != 3 || std::string(argv[1]) != "--home") {
    std::cerr << "usage: install_helpers --home DIR\n";
    return 2;
  }
  ::setenv("HOME", argv[2], 1);
  try {
    const auto base = hm::base_dir();
    hm::helpers_install::install_cli_helper_at_start(base, std::cerr);
    hm::helpers_install::install_mcp_helper_at_start(base, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
