#pragma once
// Fetching the product's own documents for the pages: https only, the product's host (bare or
// "www."), paths under "/dsp/" or "/featf/". Redirects are followed hop by hop, each target held
// to the same rules, at most 5 hops within the one time limit.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/awaitable.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace hm::host {
class CommandTable;
}

namespace hm::url {
class Url;
}

namespace hm::trusted_fetch {

struct FetchError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The product's web domain (a build setting).
std::string_view product_host();

// The three rules on a parsed address.
bool is_permitted(const hm::url::Url& url);

// The body as text, or throws FetchError with the text for the page.
boost::asio::awaitable<std::string> fetch_trusted_url(std::string url);

// fetch_trusted_url(url: text) -> text, asynchronous.
void register_trusted_fetch_commands(hm::host::CommandTable& table);

}  // namespace hm::trusted_fetch
