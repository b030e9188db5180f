#include <nlohmann/json.hpp>

#include "host/app.h"

namespace hm::host {

// window.__HARROWMINT__: invoke (one message with a one-shot reply), listeners keyed by
// event name, and deliver(batch), which the native side calls with the events of one
// main-loop turn as a JSON text [[name, payload], ...], and deliverText(name, text) for an
// event whose payload is a text, given as it stands (terminal output). A close request
// nobody listens to is answered at once. softwareGl: GL here can only be software (the pages then avoid WebGL
// where a 2D canvas does the same work).
// Installed only in pages of our own scheme; every call carries the window's key, so a
// frame of another origin that posts to the message handler is ignored.
std::string bridge_page_script(const std::string& window_label, const std::string& key, bool software_gl) {
  static const char* kBody = R"JS(
(function () {
  if (window.__HARROWMINT__ || location.protocol !== 'harrowmint:' || window.top !== window) return;
  var key = KEY;
  var handler = window.webkit.messageHandlers.hm;
  var listeners = new Map();
  var nextId = 1;
  var validName = /^[A-Za-z0-9\-\/:_]+$/;
  function asText(e) { return typeof e === 'string' ? e : String(e && e.message || e); }
  function invoke(command, args) {
    var message;
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      message = JSON.stringify({ c: String(command), bytes: true, k: key });
    } else {
      try { message = JSON.stringify({ c: String(command), a: args === undefined ? {} : args, k: key }); }
      catch (e) { return Promise.reject(asText(e)); }
    }
    return handler.postMessage(message).then(function (r) {
      if (r.charCodeAt(0) === 111) return JSON.parse(r.slice(1));
      throw r.slice(1);
    }, function (e) { throw asText(e); });
  }
  function listen(event, fn) {
    if (!validName.test(event)) throw new Error('Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`; got "' + event + '"');
    var set = listeners.get(event);
    if (!set) { set = new Map(); listeners.set(event, set); }
    var id = nextId++;
    set.set(id, fn);
    return id;
  }
  function unlisten(event, id) {
    var set = listeners.get(event);
    if (!set) return;
    set.delete(id);
    if (set.size === 0) listeners.delete(event);
  }
  function dispatch(name, payload) {
    var set = listeners.get(name);
    // A page that does not listen to its close request has nothing to finish first.
    if (!set && name === 'harrowmint:window-close-requested') invoke('plugin:window|close_ready', {}).catch(function () {});
    if (!set) return;
    var fns = Array.from(set.values());
    for (var j = 0; j < fns.length; j++) {
      try { fns[j](payload); } catch (e) { console.error(e); }
    }
  }
  function deliver(batch) {
    var list = JSON.parse(batch);
    for (var i = 0; i < list.length; i++) dispatch(list[i][0], list[i][1]);
  }
  function deliverText(name, text) { dispatch(name, text); }
  Object.defineProperty(window, '__HARROWMINT__', {
    value: Object.freeze({ label: LABEL, softwareGl: SOFTWARE_GL, invoke: invoke, listen: listen, unlisten: unlisten, deliver: deliver, deliverText: deliverText }),
    writable: false, configurable: false, enumerable: false
  });
  handler.postMessage(JSON.stringify({ c: '__hm_first_script', k: key })).catch(function () {});
})();
)JS";
  std::string script = kBody;
  auto at = script.find("LABEL");
  script.replace(at, 5, nlohmann::json(window_label).dump());
  at = script.find("SOFTWARE_GL");
  script.replace(at, 11, software_gl ? "true" : "false");
  at = script.find("KEY;");
  script.replace(at, 3, nlohmann::json(key).dump());
  return script;
}

}  // namespace hm::host
