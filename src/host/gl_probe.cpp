// The GL device check behind the web views' compositing choice. libEGL is loaded at run
// time (WebKit loads it anyway), so the build needs no EGL headers.
#include "host/gl_probe.h"

#include "host/log.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace hm::host {
namespace {

using EGLint = std::int32_t;
using EGLBoolean = unsigned int;
using EGLDeviceEXT = void*;
constexpr EGLint kEglExtensions = 0x3055;

using GetProcAddress = void* (*)(const char*);
using QueryString = const char* (*)(void*, EGLint);
using QueryDevices = EGLBoolean (*)(EGLint, EGLDeviceEXT*, EGLint*);
using QueryDeviceString = const char* (*)(EGLDeviceEXT, EGLint);

bool has_word(const char* list, const char* word) {
  if (!list) return false;
  const std::size_t n = std::strlen(word);
  for (const char* p = std::strstr(list, word); p; p = std::strstr(p + 1, word))
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

bool probe() {
  if (const char* mode = std::getenv("HARROWMINT_GL"); mode && *mode) {
    if (std::strcmp(mode, "gpu") == 0) return false;
    if (std::strcmp(mode, "software") == 0) return true;
  }
  if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && std::strcmp(forced, "0") != 0)
    return true;
  void* egl = dlopen("libEGL.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (!egl) return false;
  auto get_proc = reinterpret_cast<GetProcAddress>(dlsym(egl, "eglGetProcAddress"));
  auto query_string = reinterpret_cast<QueryString>(dlsym(egl, "eglQueryString"));
  if (!get_proc || !query_string || !has_word(query_string(nullptr, kEglExtensions), "EGL_EXT_device_enumeration"))
    return false;
  auto query_devices = reinterpret_cast<QueryDevices>(get_proc("eglQueryDevicesEXT"));
  auto query_device_string = reinterpret_cast<QueryDeviceString>(get_proc("eglQueryDeviceStringEXT"));
  if (!query_devices || !query_device_string) return false;
  EGLint count = 0;
  if (!query_devices(0, nullptr, &count) || count <= 0) return false;
  std::vector<EGLDeviceEXT> devices(static_cast<std::size_t>(count));
  if (!query_devices(count, devices.data(), &count)) return false;
  // Mesa's software device also names the DRM extensions (with no node behind them): a device
  // counts as a GPU when it is not the software one.
  for (EGLint i = 0; i < count; ++i)
    if (!has_word(query_device_string(devices[static_cast<std::size_t>(i)], kEglExtensions), "EGL_MESA_device_software"))
      return false;
  // libEGL stays loaded: WebKit uses it too.
  return true;
}

std::vector<std::string>& own_variables() {
  static std::vector<std::string> variables;
  return variables;
}

}  // namespace

bool software_gl_only() {
  static const bool answer = [] {
    const bool software = probe();
    if (software) logger("host")->info("GL is software only: web views draw without GL compositing");
    return software;
  }();
  return answer;
}

void prepare_web_environment() {
  static constexpr const char* kNoDmabuf = "WEBKIT_DISABLE_DMABUF_RENDERER";
  if (!software_gl_only() || std::getenv(kNoDmabuf)) return;
  setenv(kNoDmabuf, "1", 1);
  own_variables().emplace_back(kNoDmabuf);
}

const std::vector<std::string>& own_environment() { return own_variables(); }

}  // namespace hm::host
