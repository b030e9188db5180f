#pragma once
// Handing an address to the system's opener (GIO), for the shell-open plugin and for
// links and new windows that outside pages try to open inside the app.

#include <optional>
#include <string>

namespace hm::host {

// What the shell-open plugin may open: an http, https, mailto or tel address, or an
// existing folder of the local file system (a path or a file:// address of one). Gives
// the URI to hand to the opener, or nothing when the request is refused.
std::optional<std::string> openable_uri(const std::string& request);

// True for http:// and https:// addresses: the only ones outside pages may send to the
// system's browser.
bool is_web_address(const std::string& address);

// Opens `uri` with the system's default handler; the error text on failure. While a
// record file is set, appends the URI as one line to it instead of launching anything.
std::optional<std::string> open_with_system(const std::string& uri);

// Tests: record opened addresses in `path` (empty: launch for real again).
void set_open_record_file(std::string path);

}  // namespace hm::host
