#pragma once
// Keeps a web view's keys, clicks and pointer motion in the order they happened (input_order.h).

#include <webkit2/webkit2.h>

namespace hm::host {

// Installs the order keeper on `view` for the view's life.
void keep_input_order(WebKitWebView* view);

// Something outside the view that the page acts on has just happened (a choice in the native
// menu, whose event goes out with this main-loop turn's events): keys and clicks that follow
// wait until the page has dealt with it.
void hold_input_for_page(WebKitWebView* view);

}  // namespace hm::host
