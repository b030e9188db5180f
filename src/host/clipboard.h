#pragma once
// The X clipboards as the app's pages reach them: CLIPBOARD (copy and paste) and PRIMARY
// (the selection, pasted with the middle button), read and written through GTK on the
// main thread. Other programs' text reaches the pages only this way: the web view's own
// clipboard interface answers nothing for it.

#include "host/app.h"

namespace hm::host {

// "plugin:clipboard|read_text" {selection?}: the selection's text, "" when it holds none.
// "plugin:clipboard|write_text" {selection?, text}: the app owns the selection with `text`;
// fails when the selection could not be taken.
// `selection` is "clipboard" (the default) or "primary".
Plugin clipboard_plugin();

}  // namespace hm::host
