#pragma once
// Keeps a web view's keys, clicks and pointer motion in the order they happened (input_order.h).

#include <webkit2/webkit2.h>

namespace hm::host {

// Installs the order keeper on `view` for the view's life.
void keep_input_order(WebKitWebView* view);

}  // namespace hm::host
