// Whether this machine's GL can only be a software renderer (no GPU device at all).
#pragma once

namespace hm::host {

// True when EGL lists no device backed by a GPU (only Mesa's software device), or when
// LIBGL_ALWAYS_SOFTWARE asks for software GL. False when unsure (EGL missing, no device list):
// the web view then keeps WebKit's own choice. Answered once; cheap (no GL context is made).
bool software_gl_only();

}  // namespace hm::host
