#pragma once
// The application object: GTK + WebKitGTK underneath, plain C++ on top. Holds the
// managed state, the command table, the plugins, the windows by label and the page
// bridge. No GTK or WebKit type appears here.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/app_handle.h"
#include "host/command.h"

namespace hm::assets {
class AssetTable;
}

namespace hm::host {

struct WindowConfig {
  std::string label = "main";
  std::string title = "Harrowmint";
  std::string page = "index.html";  // key in the asset table, without the leading "/"
  int width = 1360;
  int height = 800;
  int min_width = 400;
  int min_height = 300;
};

struct AppConfig {
  std::string app_id = "com.harrowmint.desktop";
  std::string product_name = "Harrowmint";
  std::string version = "0.8.7";
  WindowConfig main_window;
  const hm::assets::AssetTable* assets = nullptr;
  std::filesystem::path data_dir;   // the web view's persistent data (localStorage, ...)
  bool automation = false;          // windows are created controlled by WebDriver
  // With automation only: a proxy for the pages' requests (loopback excepted) and a
  // certificate the pages accept for `test_site_hosts`.
  std::string test_site_proxy;
  std::string test_site_cert;
  std::vector<std::string> test_site_hosts;
  std::span<const unsigned char> window_icon_png;  // the default window icon (PNG), may be empty
  std::vector<std::string> app_window_labels;     // granted the bridge and events (empty: the default three)
};

// A framework plugin: a page script present in every page (injected in registration
// order, after the bridge) and the commands "plugin:<name>|<command>".
struct Plugin {
  std::string name;
  std::string page_script;
  // Handles "<command>" for this plugin; false when it has no such command.
  std::function<bool(const Call& call, const std::string& command, Responder responder)> handle;
};

enum class RunEvent { ready, exit };

// The setup hook: runs once on the main thread before the main window exists.
using SetupHook = std::function<std::optional<std::string>(AppHandle&)>;
using RunEventHook = std::function<void(AppHandle&, RunEvent)>;
// Runs on the main thread with the id of every menu item the user chooses.
using MenuHandler = std::function<void(AppHandle&, const std::string& id)>;
// Runs on the main thread with the label of every window that goes, however it goes (its own
// close, the window manager, quitting), after its page's close handshake.
using WindowClosedHandler = std::function<void(AppHandle&, const std::string& label)>;
// Runs on the main thread once, as the application starts to quit by any path (the main window
// closing, signals, request_exit, the menu's quit), before any page's close handshake.
using QuitHandler = std::function<void(AppHandle&)>;
// Runs on the main thread with the label of an app window whose page has gone: its web process
// ended, a new document replaced it (a reload loses every listener), or the window was
// destroyed. Known from the web view's own signals, never from a timer.
using PageGoneHandler = std::function<void(AppHandle&, const std::string& label)>;

// Time stamps for the start-up figure.
struct StartupTimes {
  std::chrono::steady_clock::time_point process_start;
  std::optional<std::chrono::steady_clock::time_point> first_page_script;
};

class App : public AppHandle {
 public:
  App();
  ~App() override;
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Before build().
  void add_plugin(Plugin plugin);
  void set_setup_hook(SetupHook hook);
  void set_menu_handler(MenuHandler handler);
  void set_window_closed_handler(WindowClosedHandler handler);
  void set_quit_handler(QuitHandler handler);
  void set_page_gone_handler(PageGoneHandler handler);
  CommandTable& commands();

  // Connects to the display and creates the web context. Returns the error text on failure.
  std::optional<std::string> build(AppConfig config);

  // Runs the event loop on this (the main) thread until the application exits; returns
  // the exit status. The setup hook runs once when the loop is ready; a failing hook is
  // a fatal stop.
  int run(RunEventHook on_event);

  // AppHandle
  ManagedState& state() override;
  EventSink& events() override;
  Runtime& runtime() override;
  void request_exit(int code) override;
  // Shown in the main window only.
  std::optional<std::string> set_menu_bar(const MenuBar& bar) override;

  // Bench and test switches.
  void set_event_batching(bool on);
  StartupTimes startup_times() const;
  // Hands `batch` (a JSON text [[name, payload], ...]) to the window's page in one call and
  // reports the milliseconds until the page has run it. `script`: as a script literal
  // instead of a function argument. Main thread only.
  void probe_delivery(const std::string& label, std::string batch, bool script, std::function<void(double)> done);
  void set_process_start(std::chrono::steady_clock::time_point t);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The bridge script injected into the app's own pages before their scripts (exposed for
// tests); `key` is the window's bridge key, sent with every call.
std::string bridge_page_script(const std::string& window_label, const std::string& key = "", bool software_gl = false);

}  // namespace hm::host
