// The headless host as a program, for tests of the helper programs against the real core.
//
//   headless_host --home DIR [--tab NAME[=SHELL]]... [--bridge answer|refuse|never]
//
// Starts the core with HOME=DIR (the connection file is DIR/.harrowmint/control-api.json),
// opens the named tabs with real shells (the last one opened is active), prints one line
// "ready <baseUrl>" and runs until
// its standard input closes; then it exits as the app does (the connection file goes).

#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "headless_host.h"

int main(int argc, char** argv) {
  hm::headless::HeadlessOptions options;
  std::vector<std::pair<std::string, std::optional<std::string>>> tabs;
  hm::headless::BridgeMode mode = hm::headless::BridgeMode::answer;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "missing value after " << arg << "\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--home") {
      options.home = next();
    } else if (arg == "--tab") {
      std::string spec = next();
      size_t eq = spec.find('=');
      if (eq == std::string::npos) tabs.emplace_back(spec, std::nullopt);
      else tabs.emplace_back(spec.substr(0, eq), spec.substr(eq + 1));
    } else if (arg == "--bridge") {
      std::string m = next();
      mode = m == "refuse" ? hm::headless::BridgeMode::refuse
             : m == "never" ? hm::headless::BridgeMode::never
                            : hm::headless::BridgeMode::answer;
    } else {
      std::cerr << "unknown argument " << arg << "\n";
      return 2;
    }
  }
  try {
    hm::headless::HeadlessHost host(options);
    host.main_window().set_bridge_mode(mode, "The stand-in refuses bridge requests.");
    for (const auto& [name, shell] : tabs) host.main_window().create_tab(name, shell);
    std::cout << "ready " << host.server().base_url << std::endl;
    char buffer[256];
    while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    host.exit();
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
