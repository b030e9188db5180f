#include "updater/updater.h"

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>

#include "http_client/client.h"
#include "updater/install.h"
#include "updater/manifest.h"
#include "updater/minisign.h"

namespace hm::updater {
namespace {

using namespace std::chrono_literals;

boost::asio::awaitable<std::string> fetch(std::string url, std::string accept, std::size_t limit,
                                          std::chrono::milliseconds timeout) {
  auto created = hm::http::Client::create(timeout);
  if (auto* error = std::get_if<std::string>(&created)) throw std::runtime_error("Failed to create HTTP client: " + *error);
  hm::http::Request request;
  request.url = url;
  request.accept = std::move(accept);
  request.timeout = timeout;
  request.max_body_bytes = limit;
  auto transfer = std::get<hm::http::Client>(created).start(std::move(request));
  auto response = co_await hm::http::read_whole(transfer);
  if (response.send_error) throw std::runtime_error("Request failed: " + *response.send_error);
  long status = response.head.status;
  if (status < 200 || status > 299) throw std::runtime_error("Request to " + url + " returned status " + std::to_string(status));
  if (response.body_error) throw std::runtime_error("Failed to read " + url + ": " + *response.body_error);
  co_return std::move(response.body);
}

// Runs `work` on a thread of its own (downloads may take minutes) and answers through `responder`.
void run_detached(hm::host::Responder responder, std::function<boost::asio::awaitable<nlohmann::json>()> work) {
  std::thread([responder, work = std::move(work)] {
    boost::asio::io_context io;
    boost::asio::co_spawn(
        io,
        [responder, work]() -> boost::asio::awaitable<void> {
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

bool is_https(const std::string& url) { return url.rfind("https://", 0) == 0 && url.size() > 8; }

}  // namespace

hm::host::Plugin update_plugin(UpdateSettings settings) {
  hm::host::Plugin p;
  p.name = "updater";
  p.handle = [settings](const hm::host::Call& call, const std::string& command, hm::host::Responder responder) {
    if (command == "check") {
      if (!parse_public_key(settings.public_key) || !is_https(settings.endpoint)) {
        responder.ok(nullptr);
        return true;
      }
      run_detached(responder, [settings]() -> boost::asio::awaitable<nlohmann::json> {
        std::string text = co_await fetch(settings.endpoint, "application/json", std::size_t{1} << 20, 15s);
        auto manifest = nlohmann::json::parse(text, nullptr, false);
        if (manifest.is_discarded()) throw std::runtime_error("the update manifest is not JSON");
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
      if (!entry.is_object() || !entry.contains("url") || !entry["url"].is_string() || !entry.contains("signature") ||
          !entry["signature"].is_string())
        call.fail_arg("entry", "expected an object with the texts url and signature");
      std::string url = entry["url"].get<std::string>();
      std::string signature_text = entry["signature"].get<std::string>();
      if (!is_https(url)) {
        responder.fail("The update is offered over an insecure address: " + url);
        return true;
      }
      run_detached(responder, [settings, key = *key, version, url, signature_text]() -> boost::asio::awaitable<nlohmann::json> {
        auto signature = parse_signature(signature_text);
        std::string program = co_await fetch(url, "application/octet-stream", kProgramBodyLimit, 600s);
        verify(key, signature, program, version);
        replace_program(settings.program_path.empty() ? running_program() : std::filesystem::path(settings.program_path), program);
        co_return nullptr;
      });
      return true;
    }
    return false;
  };
  return p;
}

}  // namespace hm::updater
