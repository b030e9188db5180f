/*
 * Downloads a text document over https from a short list of places and offers that to the pages as
 * a command. `fetch_trusted_url` parses the address, tests it with `is_permitted`, and then loops
 * over requests, testing each redirect target the same way before it is requested. One deadline
 * covers the whole chain. Failures inside the loop are raised as `FetchError`, which the command
 * handler turns into the error the page receives.
 */
#include "trusted_fetch/trusted_fetch.h"

#include <chrono>

#include "host/command.h"
#include "http_client/body_text.h"
#include "http_client/client.h"
#include "http_client/timeouts.h"
#include "url/url.h"

#ifndef HM_PRODUCT_HOST
#define HM_PRODUCT_HOST "harrowmint.app"
#endif

namespace hm::trusted_fetch {

namespace {

constexpr int kMaxRedirects = 5;
constexpr const char* kAccept = "application/json, text/plain, text/markdown, */*";

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

std::string_view product_host() { return HM_PRODUCT_HOST; }

bool is_permitted(const hm::url::Url& url) {
  if (url.scheme() != "https") return false;
  const auto& host = url.host();
  if (!host) return false;
  std::string bare(product_host());
  // Compares the whole host, so neither another subdomain nor a longer name that merely contains
  // the product's host passes.
  if (*host != bare && *host != "www." + bare) return false;
  if (url.has_opaque_path()) return false;
  std::string path = url.pathname();
  // `rfind` with position 0 is a prefix test. The slash at the end of each prefix keeps out names
  // such as "/dspx".
  return path.rfind("/dsp/", 0) == 0 || path.rfind("/featf/", 0) == 0;
}

boost::asio::awaitable<std::string> fetch_trusted_url(std::string url_text) {
  auto parsed = hm::url::parse(url_text);
  if (!parsed) throw FetchError("Invalid URL: " + parsed.error);
  hm::url::Url current = *parsed.url;
  if (!is_permitted(current)) throw FetchError("URL not permitted for fetch_trusted_url: " + url_text);

  const auto limit = hm::http::time_limit(hm::http::Limit::trusted_fetch);
  // Fixed once before the loop; each hop gets only what is left, so a chain of slow redirects
  // cannot stretch the limit.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (int hop = 0;; ++hop) {
    auto remaining =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (remaining.count() <= 0)
      throw FetchError("Request failed: operation timed out after " + std::to_string(limit.count()) + " milliseconds");
    auto created = hm::http::Client::create(remaining);
    if (auto* error = std::get_if<std::string>(&created)) throw FetchError("Failed to create HTTP client: " + *error);
    hm::http::Request request;
    request.url = current.href();
    request.accept = kAccept;
    request.max_body_bytes = hm::http::kSiteDocumentBodyLimit;
    auto transfer = std::get<hm::http::Client>(created).start(std::move(request));
    auto response = co_await hm::http::read_whole(transfer);
    if (response.send_error) throw FetchError("Request failed: " + *response.send_error);

    long status = response.head.status;
    auto location = response.head.header("Location");
    // A redirect status without a Location header is not followed; it falls through to the status
    // check below and fails there.
    if (is_redirect(status) && location) {
      // Hop 0 is the first request, so five redirects are followed and the sixth fails.
      if (hop + 1 > kMaxRedirects) throw FetchError("Request failed: too many redirects");
      // The current address is the base, so a relative Location is resolved against the hop that
      // sent it.
      auto target = hm::url::parse(*location, &current);
      if (!target) throw FetchError("Request failed: invalid redirect address: " + target.error);
      if (!is_permitted(*target.url))
        throw FetchError("URL not permitted for fetch_trusted_url: " + target.url->href());
      current = *target.url;
      continue;
    }
    // Tested before the body error, so a refused request reports its status even when its body
    // could not be read either.
    if (status < 200 || status > 299) throw FetchError("Request returned status " + std::to_string(status));
    if (response.body_error) throw FetchError("Failed to read response body: " + *response.body_error);
    co_return hm::http::decode_body(response.body, response.head.header("Content-Type").value_or(""));
  }
}

void register_trusted_fetch_commands(hm::host::CommandTable& table) {
  table.add_async("fetch_trusted_url", [](const hm::host::Call& call) -> boost::asio::awaitable<nlohmann::json> {
    // Copied out of `call` before the first suspension; the reference is not used after that.
    std::string url = call.text("url");
    try {
      std::string body = co_await fetch_trusted_url(std::move(url));
      co_return nlohmann::json(std::move(body));
    } catch (const FetchError& e) {
      // Only `FetchError` is translated; other exceptions pass through unchanged.
      throw hm::host::CommandError(e.what());
    }
  });
}

}  // namespace hm::trusted_fetch
