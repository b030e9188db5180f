// harrowmint: prepares the process, sets up the application and runs its event loop.
//
//   harrowmint [--automation]
//
// --automation lets WebKitWebDriver drive the app (every window is created
// automation-controlled) and adds the test-only commands.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <spdlog/spdlog.h>

#include "app_context/app_context.h"
#include "fonts/system_families.h"
#include "host/app.h"
#include "host/gl_probe.h"
#include "host/plugins.h"
#include "http_client/client.h"
#include "main/commands.h"
#include "main/context.h"
#include "main/log_setup.h"
#include "main/process.h"
#include "main/run_event.h"
#include "main/setup_app.h"
#include "main/shared_objects.h"
#include "main/test_commands.h"
#include "menu/app_menu.h"
#include "pty/child.h"
#include "trusted_fetch/trusted_fetch.h"
#include "user_dir/base_dir.h"

namespace {

[[noreturn]] void fatal(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::abort();
}

// When the process was started, on the steady clock (from /proc; main's entry otherwise).
std::chrono::steady_clock::time_point process_start_time() {
  auto now = std::chrono::steady_clock::now();
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  auto close_paren = line.rfind(')');
  timespec boot{};
  if (close_paren == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  std::istringstream fields(line.substr(close_paren + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
      double since = boot.tv_sec + boot.tv_nsec / 1e9 - started;
      if (since < 0 || since > 60) return now;
      return now - std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(since));
    }
  }
  return now;
}

}  // namespace

// --automation only: the product site is a local stand-in. Page and native requests go
// through its proxy, its certificate is trusted for the product's two host names, and
// updates are checked against the stand-in's signing key.
static std::string env_text(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

static void apply_test_update_key(hm::app::AppContext& context) {
  std::string key = env_text("HARROWMINT_TEST_UPDATE_KEY");
  if (!key.empty()) context.update.public_key = key;
}

static void apply_test_site_settings(hm::host::AppConfig& config) {
  std::string proxy = env_text("HARROWMINT_TEST_SITE_PROXY"), cert = env_text("HARROWMINT_TEST_SITE_CERT");
  if (proxy.empty() && cert.empty()) return;
  std::string host(hm::trusted_fetch::product_host());
  config.test_site_proxy = proxy;
  config.test_site_cert = cert;
  config.test_site_hosts = {host, "www." + host};
  hm::http::set_test_settings({cert, {}, proxy});
}

int main(int argc, char** argv) {
  auto started = process_start_time();
  hm::app::prepare_process();

  bool automation = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) {
      automation = true;
    } else {
      std::fprintf(stderr, "warning: unknown argument '%s' ignored\n", argv[i]);
    }
  }

  // 1. The logger.
  hm::app::configure_logging(std::getenv("HARROWMINT_LOG"), std::getenv("HARROWMINT_LOG_STYLE"));

  // The system's font configuration loads on a thread of its own: the pages ask it which
  // families of their font stacks are missing before they first draw.
  hm::fonts::start_family_checks();

  // Lives until the process ends: reader threads and workers may still emit while it exits.
  hm::host::App& app = *new hm::host::App;
  app.set_process_start(started);

  // 2. and 5. The shared objects, registered as managed state.
  hm::app::create_shared_objects(app.state());

  // 6. The command table.
  hm::app::register_commands(app.commands());
  if (automation) hm::app::register_test_commands(app.commands());

  // 7. The application context, on a thread with an 8 MiB stack.
  std::optional<hm::app::AppContext> context;
  std::string context_error;
  if (!hm::app::run_on_big_stack([&] {
        try {
          context = hm::app::build_context();
        } catch (const std::exception& e) {
          context_error = e.what();
        }
      })) {
    fatal("unable to create thread with 8MiB stack");
  }
  if (!context) {
    std::fprintf(stderr, "failed to create the application context: %s\n", context_error.c_str());
    return 101;
  }

  if (automation) apply_test_update_key(*context);

  // 3. The plugins, in this order, and 4. the setup hook.
  for (auto& plugin : hm::app::framework_plugins(*context)) app.add_plugin(std::move(plugin));
  app.set_setup_hook([](hm::host::AppHandle& handle) { return hm::app::setup_app(handle); });
  app.set_menu_handler(hm::menu::handle_menu_event);
  app.set_window_closed_handler(hm::app::handle_window_closed);
  app.set_quit_handler(hm::app::handle_quit_started);
  app.set_page_gone_handler(hm::app::handle_page_gone);

  // 8. The application.
  hm::host::AppConfig config;
  config.app_id = context->identifier;
  config.product_name = context->product_name;
  config.version = context->version_text;
  config.main_window = context->main_window;
  config.assets = context->assets;
  config.automation = automation;
  if (automation) apply_test_site_settings(config);
  config.window_icon_png = hm::app_context::window_icon_png();
  config.app_window_labels = context->privileged_labels;
  try {
    config.data_dir = hm::ensure_base_dir();
  } catch (const std::exception& e) {
    fatal(std::string("error while building the application: ") + e.what());
  }
  if (auto error = app.build(std::move(config))) fatal("error while building the application: " + *error);
  // What the host set in the environment for its web views is not passed on to the shells.
  for (const std::string& name : hm::host::own_environment()) hm::pty::keep_from_shells(name);

  // 9. The event loop; the exit hook has run when it returns. The process then ends at once,
  // without tearing down objects that other threads may still be using.
  int status = app.run([](hm::host::AppHandle& handle, hm::host::RunEvent event) {
    hm::app::handle_run_event(handle, event);
  });
  spdlog::default_logger()->flush();
  std::fflush(nullptr);
  std::_Exit(status);
}
