/*
 * Lets a page open an address outside the app. A click listener in the page script turns matching
 * links into a plugin call, whose handler runs the path through openable_uri and then
 * open_with_system.
 */
#include "host/plugins.h"

#include <gio/gio.h>

#include "host/log.h"
#include "host/opener.h"

namespace hm::host {

bool is_openable_address(const std::string& address) {
  for (const char* prefix : {"http://", "https://", "mailto:", "tel:"}) {
    if (address.rfind(prefix, 0) == 0 && address.size() > std::char_traits<char>::length(prefix)) return true;
  }
  return false;
}

Plugin shell_open_plugin() {
  Plugin p;
  p.name = "shell";
  // A click can land on a text node or an element inside the link, hence the climb to the closest
  // anchor. preventDefault comes after the checks, so other links behave as usual.
  p.page_script = R"JS(
document.addEventListener('click', function (event) {
  var node = event.target;
  while (node && node.nodeType !== 1) node = node.parentNode;
  var link = node && node.closest ? node.closest('a') : null;
  if (!link) return;
  var href = link.href || '';
  if (!href || link.target !== '_blank') return;
  if (!/^(https?:\/\/|mailto:|tel:)/.test(href)) return;
  event.preventDefault();
  window.__HARROWMINT__.invoke('plugin:shell|open', { path: href }).catch(function (e) { console.error(e); });
});
)JS";
  p.handle = [](const Call& call, const std::string& command, Responder responder) {
    if (command != "open") return false;
    std::string address = call.text("path");
    // Checked here as well, since the command can be invoked without the click listener.
    auto uri = openable_uri(address);
    if (!uri) {
      responder.fail("Refusing to open \"" + address +
                     "\": only http, https, mailto and tel addresses and local folders are opened");
      return true;
    }
    if (auto error = open_with_system(*uri)) {
      responder.fail(*error);
      return true;
    }
    responder.ok(nullptr);
    return true;
  };
  return p;
}

}  // namespace hm::host
