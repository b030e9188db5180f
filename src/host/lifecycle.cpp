// The application's life: build, setup hook, run, signals, exit.
#include "host/app_impl.h"
#include "host/clipboard.h"
#include "host/gl_probe.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/log.h"
#include "host/opener.h"
#include "host/windows.h"
#include "runtime/runtime.h"

namespace hm::host {

// On the main thread the function normally runs inside this call; from another thread it is queued
// for the loop. The heap copy outlives the caller either way, and the destroy callback frees it
// after the run.
void on_main(std::function<void()> fn) {
  auto* heap = new std::function<void()>(std::move(fn));
  g_main_context_invoke_full(
      nullptr, G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heap, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// Gives compact output on one line. Bytes that are not valid UTF-8 become the replacement
// character, where the default handler would throw; PageEvents builds its JSON items with this, so
// a bad string in a payload does not stop the event.
std::string safe_dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void App::Impl::activate() {
  // GApplication can emit activate more than once; the hook and the main window must come only
  // once.
  if (activated) return;
  activated = true;
  logger("host")->debug("event loop ready {:.1f} ms after launch",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - times.process_start).count());
  if (setup) {
    std::optional<std::string> error;
    try {
      // The hook can fail by returning a text or by throwing; both end in the abort below.
      error = setup(*self);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (error) {
      std::fprintf(stderr, "setup hook failed: %s\n", error->c_str());
      // abort need not flush streams and runs no destructors, so the message has to be out first.
      std::fflush(stderr);
      std::abort();
    }
  }
  auto since_launch = [this] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - times.process_start).count();
  };
  logger("host")->debug("setup hook done {:.1f} ms after launch", since_launch());
  create_window(config.main_window);
  logger("host")->debug("main window created {:.1f} ms after launch", since_launch());
  if (on_event) on_event(*self, RunEvent::ready);
}

App::App() : impl_(std::make_unique<Impl>()) {
  impl_->self = this;
  impl_->times.process_start = std::chrono::steady_clock::now();
  impl_->events = std::make_unique<PageEvents>(*impl_);
}

App::~App() {
  // The runtime stops before the WebKit and GTK objects are released. Each pointer is still null
  // when build was not called or returned early.
  if (impl_->runtime) impl_->runtime->stop();
  if (impl_->context) g_object_unref(impl_->context);
  if (impl_->data_manager) g_object_unref(impl_->data_manager);
  if (impl_->gtk_app) g_object_unref(impl_->gtk_app);
}

void App::add_plugin(Plugin plugin) { impl_->plugins.push_back(std::move(plugin)); }
void App::set_setup_hook(SetupHook hook) { impl_->setup = std::move(hook); }
CommandTable& App::commands() { return impl_->commands; }
ManagedState& App::state() { return impl_->state; }
EventSink& App::events() { return *impl_->events; }
// Only valid once build has made the runtime; until then the pointer is empty.
Runtime& App::runtime() { return *impl_->runtime; }

StartupTimes App::startup_times() const {
  std::lock_guard lock(impl_->times_mutex);
  return impl_->times;
}

void App::set_process_start(std::chrono::steady_clock::time_point t) {
  std::lock_guard lock(impl_->times_mutex);
  impl_->times.process_start = t;
}

void App::request_exit(int code) {
  // Stored before quit is posted, so run finds it when the loop has ended. The caller may be on
  // another thread; quit runs on the main one.
  impl_->exit_code = code;
  Impl* impl = impl_.get();
  on_main([impl] { impl->quit(); });
}

std::optional<std::string> App::build(AppConfig config) {
  impl_->config = std::move(config);
  // Before GTK and WebKit start their threads, which read the environment.
  prepare_web_environment();
  int argc = 0;
  char** argv = nullptr;
  // Unlike gtk_init, this answers false instead of ending the process, so the caller gets a text:
  // with DISPLAY set to :7 it reads "cannot open display: :7".
  if (!gtk_init_check(&argc, &argv)) {
    const char* display = std::getenv("DISPLAY");
    return std::string("cannot open display: ") + (display && *display ? display : "(DISPLAY is not set)");
  }
  auto& c = impl_->config;
  if (!c.app_window_labels.empty()) set_app_window_labels(c.app_window_labels);
  if (!c.window_icon_png.empty()) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    if (gdk_pixbuf_loader_write(loader, c.window_icon_png.data(), c.window_icon_png.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      // The loader owns the pixbuf and GTK takes its own reference, so the loader can be released
      // below. Data that does not decode leaves the icon unset and build goes on.
      if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_default_icon(icon);
    }
    g_object_unref(loader);
  }
  std::string data = (c.data_dir / "webview").string();
  std::string cache = (c.data_dir / "webview-cache").string();
  impl_->data_manager = webkit_website_data_manager_new("base-data-directory", data.c_str(), "base-cache-directory",
                                                        cache.c_str(), nullptr);
  impl_->context = webkit_web_context_new_with_website_data_manager(impl_->data_manager);
  // Web processes run in WebKit's sandbox (bubblewrap, seccomp, their own network view);
  // of our files they see only the web data folders, which must exist before a process starts.
  webkit_web_context_set_sandbox_enabled(impl_->context, TRUE);
  for (const std::string& folder : {data, cache}) {
    std::error_code error;
    // Private like the per-user folder around them.
    if (std::filesystem::create_directories(folder, error))
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    // create_directories answers false without an error for a folder that exists, so its
    // permissions stay as they are. A failure of either call lands here: the folder is left out of
    // the sandbox and build goes on.
    if (error) {
      logger("host")->warn("cannot create the web data folder {}: {}", folder, error.message());
      continue;
    }
    // FALSE means not read-only: web processes write their data here.
    webkit_web_context_add_path_to_sandbox(impl_->context, folder.c_str(), FALSE);
  }
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(impl_->context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
  // The handler keeps a bare Impl pointer, so the Impl must outlive the requests the context
  // serves. The scheme is registered before prepare_main_view starts the first load.
  webkit_web_context_register_uri_scheme(
      impl_->context, kScheme,
      [](WebKitURISchemeRequest* request, gpointer data) { static_cast<Impl*>(data)->serve_asset(request); },
      impl_.get(), nullptr);
  connect_downloads(impl_->context);

  if (c.automation) {
    // Tests record what the system's opener would open instead of launching it.
    if (const char* record = std::getenv("HARROWMINT_OPEN_RECORD"); record && *record) set_open_record_file(record);
    webkit_web_context_set_automation_allowed(impl_->context, TRUE);
    if (!c.test_site_proxy.empty()) {
      // Hosts reached without the proxy, so local test servers stay direct; the list ends with a
      // null pointer.
      const char* ignore[] = {"127.0.0.1", "localhost", "::1", nullptr};
      WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(c.test_site_proxy.c_str(), ignore);
      webkit_website_data_manager_set_network_proxy_settings(impl_->data_manager, WEBKIT_NETWORK_PROXY_MODE_CUSTOM, proxy);
      webkit_network_proxy_settings_free(proxy);
    }
    if (!c.test_site_cert.empty()) {
      GError* error = nullptr;
      GTlsCertificate* cert = g_tls_certificate_new_from_file(c.test_site_cert.c_str(), &error);
      if (cert) {
        // The exception holds for the listed hosts only: an empty list adds none, even when the
        // certificate loads.
        for (const auto& host : c.test_site_hosts) webkit_web_context_allow_tls_certificate_for_host(impl_->context, cert, host.c_str());
        g_object_unref(cert);
      } else {
        logger("host")->warn("cannot read the test site certificate {}: {}", c.test_site_cert, error ? error->message : "");
        if (error) g_error_free(error);
      }
    }
    g_signal_connect(impl_->context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
                       auto* impl = static_cast<Impl*>(data);
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, impl->config.product_name.c_str());
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer d) -> WebKitWebView* {
                                          auto* impl = static_cast<Impl*>(d);
                                          // The session drives the app's main window rather than a
                                          // blank view; the window is created here when automation
                                          // asks before activation has made it.
                                          Window* w = impl->find_window(impl->config.main_window.label);
                                          if (!w) w = impl->create_window(impl->config.main_window);
                                          return w->view;
                                        }),
                                        impl);
                     }),
                     impl_.get());
  }

  // Non-unique: a second launch runs as an application of its own instead of passing its
  // activation to the first, so activate fires in this process.
  impl_->gtk_app = gtk_application_new(c.app_id.c_str(), G_APPLICATION_NON_UNIQUE);
  impl_->plugins.push_back(clipboard_plugin());
  g_signal_connect(impl_->gtk_app, "activate",
                   G_CALLBACK(+[](GApplication*, gpointer data) { static_cast<Impl*>(data)->activate(); }),
                   impl_.get());
  impl_->runtime = std::make_unique<Runtime>();
  // The main window's page starts loading now: its web process starts up while the menu is
  // built, the application registers and the setup hook runs. Its calls wait for the event
  // loop, which runs after all three.
  impl_->prepare_main_view();
  logger("host")->debug("main page load started {:.1f} ms after launch",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - impl_->times.process_start).count());
  impl_->install_menu();
  return std::nullopt;
}

namespace {

// Tests (only with --automation): HARROWMINT_EXIT_RECORD names a file that gets one line
// "exit <status>" once the exit hook has run.
void record_exit_event(bool automation, int status) {
  if (!automation) return;
  const char* path = std::getenv("HARROWMINT_EXIT_RECORD");
  if (!path || !*path) return;
  // Appends, so several runs leave one line each; a file that cannot be opened is skipped
  // silently.
  if (std::FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "exit %d\n", status);
    std::fclose(f);
  }
}

}  // namespace

int App::run(RunEventHook on_event) {
  impl_->on_event = std::move(on_event);
  auto quit = +[](gpointer data) -> gboolean {
    static_cast<Impl*>(data)->quit();
    // The source stays installed, so a repeated signal calls quit again and the ids are still
    // valid for g_source_remove below.
    return G_SOURCE_CONTINUE;
  };
  guint term = g_unix_signal_add(SIGTERM, quit, impl_.get());
  guint intr = g_unix_signal_add(SIGINT, quit, impl_.get());
  // SIGHUP quits too, unless it was ignored when the program started (nohup).
  struct sigaction previous {};
  sigaction(SIGHUP, nullptr, &previous);
  // Adding a source would replace the ignore setting. 0 is never a source id, so it marks that
  // there is nothing to remove.
  guint hup = previous.sa_handler == SIG_IGN ? 0 : g_unix_signal_add(SIGHUP, quit, impl_.get());
  // GTK gets this fixed command line, a writable array because argv is not const; the program's
  // real arguments are not passed on.
  char name[] = "harrowmint";
  char* argv[] = {name, nullptr};
  int status = g_application_run(G_APPLICATION(impl_->gtk_app), 1, argv);
  g_source_remove(term);
  g_source_remove(intr);
  if (hup) g_source_remove(hup);
  impl_->loop_ended = true;
  logger("host")->debug("event loop ended; running the exit hook");
  // Windows still open at this point are destroyed only after the hook has run.
  if (impl_->on_event) impl_->on_event(*this, RunEvent::exit);
  // An error status from the loop wins over the requested code: after request_exit(3), status 0
  // gives 3 and status 1 gives 1.
  record_exit_event(impl_->config.automation, status != 0 ? status : impl_->exit_code.load());
  // A view made ahead whose window never came (the loop ended before activation) goes alone.
  for (auto& [label, w] : std::map<std::string, Window*>(impl_->windows))
    gtk_widget_destroy(w->window ? w->window : GTK_WIDGET(w->view));
  return status != 0 ? status : impl_->exit_code.load();
}

}  // namespace hm::host
