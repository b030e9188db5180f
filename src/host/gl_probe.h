// Whether this machine's GL can only be a software renderer (no GPU device at all).
#pragma once

namespace hm::host {

// True when EGL lists no device backed by a GPU (only Mesa's software device), or when
// LIBGL_ALWAYS_SOFTWARE asks for software GL. False when unsure (EGL missing, no device list):
// the web view then keeps WebKit's own choice. HARROWMINT_GL=gpu or =software overrides the
// check (a GPU the check misses; tests of either path on one machine). Answered once; cheap
// (no GL context is made).
bool software_gl_only();

}  // namespace hm::host
