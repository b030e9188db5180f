// Whether this machine's GL can only be a software renderer (no GPU device at all).
#pragma once

#include <string>
#include <vector>

namespace hm::host {

// True when EGL lists no device backed by a GPU (only Mesa's software device), or when
// LIBGL_ALWAYS_SOFTWARE asks for software GL. False when unsure (EGL missing, no device list):
// the web view then keeps WebKit's own choice. HARROWMINT_GL=gpu or =software overrides the
// check (a GPU the check misses; tests of either path on one machine). Answered once; cheap
// (no GL context is made).
bool software_gl_only();

// Where GL is software only, asks WebKit (before the first web context) not to use its DMABuf
// renderer, through WEBKIT_DISABLE_DMABUF_RENDERER unless the user set it. That renderer makes
// this process set up GL (Mesa's software driver) before the page's processes start, and puts
// every frame of the page through it; without it the page's processes start first and frames
// come from shared memory. Call once, before other threads read the environment.
void prepare_web_environment();

// The variables prepare_web_environment set: ours, not for the programs started for the user.
const std::vector<std::string>& own_environment();

}  // namespace hm::host
