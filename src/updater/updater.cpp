/*
 * Provides the updater plugin with two commands: one looks for a newer version, the other
 * downloads, verifies and installs it. The handler tests settings and arguments at once, then
 * passes the slow part to `run_detached`, which runs it on its own thread and answers through the
 * responder. An install goes from `fetch` through `verify` to `replace_program`, so unverified
 * bytes never reach the program file. The shared `Installs` state allows one install at a time and
 * remembers what was installed in this run.
 */
#include "updater/updater.h"

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "http_client/client.h"
#include "updater/install.h"
#include "updater/manifest.h"
#include "updater/minisign.h"

namespace hm::updater {
namespace {

using namespace std::chrono_literals;

// A text that ends as a sentence does (system and library texts often do not).
std::string as_sentence(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.pop_back();
  if (text.empty() || (text.back() != '.' && text.back() != '!' && text.back() != '?')) text += '.';
  return text;
}

// `what` names the document in the failure texts ("the update manifest", "the update").
boost::asio::awaitable<std::string> fetch(std::string url, std::string what, std::string accept, std::size_t limit,
                                          std::chrono::milliseconds timeout) {
  // Both the client and the request get the same timeout.
  auto created = hm::http::Client::create(timeout);
  if (auto* error = std::get_if<std::string>(&created))
    throw std::runtime_error(as_sentence("Could not download " + what + ": " + *error));
  hm::http::Request request;
  request.url = url;
  request.accept = std::move(accept);
  request.timeout = timeout;
  request.max_body_bytes = limit;
  auto transfer = std::get<hm::http::Client>(created).start(std::move(request));
  auto response = co_await hm::http::read_whole(transfer);
  if (response.send_error) throw std::runtime_error(as_sentence("Could not download " + what + ": " + *response.send_error));
  long status = response.head.status;
  // Statuses outside 200 to 299 fail here, so an error page is never returned as the document.
  if (status < 200 || status > 299)
    throw std::runtime_error("Could not download " + what + ": " + url + " answered with status " + std::to_string(status) + ".");
  if (response.body_error) throw std::runtime_error(as_sentence("Could not download " + what + ": " + *response.body_error));
  co_return std::move(response.body);
}

// Runs `work` on a thread of its own (downloads may take minutes) and answers through `responder`.
void run_detached(hm::host::Responder responder, std::function<boost::asio::awaitable<nlohmann::json>()> work) {
  // The thread owns copies of the responder and the work, since the caller returns at once.
  // `io.run` comes back when the coroutine has finished, and the thread ends with it.
  std::thread([responder, work = std::move(work)] {
    boost::asio::io_context io;
    boost::asio::co_spawn(
        io,
        [responder, work]() -> boost::asio::awaitable<void> {
          // `detached` discards an exception that leaves the coroutine, so a failure must be
          // caught here for the page to get an answer.
          try {
            responder.ok(co_await work());
          } catch (const std::exception& e) {
            responder.fail(e.what());
          }
        },
        boost::asio::detached);
    io.run();
  }).detach();
}

// The prefix is 8 characters long, so something must follow it.
bool is_https(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

// What this run installed: the running process keeps its old image, so the version it runs
// stays the one it started with, and its program file, once replaced, is no longer what
// /proc/self/exe names.
struct Installs {
  // Guards the fields below, which both the command handler and the install thread use.
  std::mutex mutex;
  bool running = false;
  std::string installed_version;  // empty: nothing installed in this run
  std::filesystem::path program;  // where it went
};

}  // namespace

hm::host::Plugin update_plugin(UpdateSettings settings) {
  hm::host::Plugin p;
  p.name = "updater";
  // Shared by copies of the handler and by a running install, so the state outlives the call that
  // started the install.
  auto installs = std::make_shared<Installs>();
  p.handle = [settings, installs](const hm::host::Call& call, const std::string& command, hm::host::Responder responder) {
    if (command == "check") {
      // Without a usable key or an https endpoint, the answer is null, the same as when there is
      // no update.
      if (!parse_public_key(settings.public_key) || !is_https(settings.endpoint)) {
        responder.ok(nullptr);
        return true;
      }
      run_detached(responder, [settings]() -> boost::asio::awaitable<nlohmann::json> {
        // At most 1 MiB (1 << 20 bytes) and 15 seconds for the manifest.
        std::string text = co_await fetch(settings.endpoint, "the update manifest", "application/json", std::size_t{1} << 20, 15s);
        // The last argument turns parse exceptions off; bad JSON gives a discarded value, tested
        // next.
        auto manifest = nlohmann::json::parse(text, nullptr, false);
        if (manifest.is_discarded()) throw std::runtime_error("The update manifest is not JSON.");
        co_return offered_update(manifest, settings.current_version);
      });
      return true;
    }
    if (command == "download_and_install") {
      auto key = parse_public_key(settings.public_key);
      if (!key) {
        responder.fail("No update signing key is configured for this build.");
        return true;
      }
      std::string version = call.text("version");
      const auto& entry = call.member("entry");
      // `contains` must come before `[]`, because `entry` is const and looking up a missing key
      // there is undefined.
      if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string() || !entry.contains("signature") ||
          !entry["signature"].is_string())
        call.fail_arg("entry", "expected an object with the texts url and signature");
      std::string url = entry["url"].get<std::string>();
      std::string signature_text = entry["signature"].get<std::string>();
      // The address comes from the call and not from the manifest `check` read, so it is tested
      // again here.
      if (!is_https(url)) {
        responder.fail("The update is offered over an insecure address: " + url + ".");
        return true;
      }
      // Never an older version, nor the one that runs (as `check` offers only newer ones): a
      // validly signed old release must not replace a newer program.
      if (compare_versions(version, settings.current_version) <= 0) {
        responder.fail("Harrowmint " + version + " is not newer than the running version " + settings.current_version +
                       ", so it was not installed.");
        return true;
      }
      std::filesystem::path program;
      {
        // Testing `running` and setting it happen under one lock, so two calls at the same moment
        // cannot both start an install.
        std::lock_guard lock(installs->mutex);
        if (installs->running) {
          responder.fail("Another update is being installed; try again once it has finished.");
          return true;
        }
        // The running version does not change after an install, so the installed one is compared
        // too. With 1.0 running and 1.2 installed, 1.2 is refused and 1.3 goes ahead.
        if (!installs->installed_version.empty() && compare_versions(version, installs->installed_version) <= 0) {
          responder.fail("Harrowmint " + installs->installed_version +
                         " is already installed; restart Harrowmint to use it.");
          return true;
        }
        try {
          // The order matters: after a first install, `running_program` would throw because the
          // old file is gone, so the remembered path is tried before it.
          program = !settings.program_path.empty()   ? std::filesystem::path(settings.program_path)
                    : !installs->program.empty() ? installs->program
                                                 : running_program();
        } catch (const std::exception& e) {
          responder.fail(e.what());
          return true;
        }
        // Set only after the last early return in this block; from here on, either `Done` or the
        // catch below must clear it.
        installs->running = true;
      }
      auto install = [installs, key = *key, version, url, signature_text, program]() -> boost::asio::awaitable<nlohmann::json> {
        // Its destructor clears `running` whether the coroutine returns or throws. It runs before
        // the responder answers, so a page that has its answer can start another install at once.
        struct Done {
          Installs& installs;
          bool installed = false;
          std::string version;
          std::filesystem::path program;
          ~Done() {
            std::lock_guard lock(installs.mutex);
            installs.running = false;
            if (installed) {
              installs.installed_version = version;
              installs.program = program;
            }
          }
        } done{*installs, false, version, program};
        // Parsed before the download, so an unreadable signature fails without fetching the
        // program.
        auto signature = parse_signature(signature_text);
        std::string bytes = co_await fetch(url, "the update", "application/octet-stream", kProgramBodyLimit, 600s);
        // Checks the complete download, including that the trusted comment names the requested
        // version; a throw here leaves the program file as it was.
        verify(key, signature, bytes, version);
        replace_program(program, bytes);
        // Reached only when the replacement succeeded; a failed attempt leaves the remembered
        // version and path unchanged.
        done.installed = true;
        co_return nullptr;
      };
      try {
        run_detached(responder, std::move(install));
      } catch (const std::exception& e) {  // no thread for it: nothing runs, nothing stays marked
        // The coroutine never started, so no `Done` exists to clear the flag.
        std::lock_guard lock(installs->mutex);
        installs->running = false;
        responder.fail(as_sentence(std::string("Could not start the update: ") + e.what()));
      }
      return true;
    }
    // Not one of this plugin's commands; the responder is left unused.
    return false;
  };
  return p;
}

}  // namespace hm::updater
