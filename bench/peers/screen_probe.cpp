// What a user sees on the X display, timed: bench_screen_probe
//   launch <timeout ms> <program> [args...]
//       spawns the program and waits until its prompt marker (a run of pure magenta pixels,
//       the background a prompt sets with SGR 48;5;201) shows anywhere on the screen;
//       prints {"ms":…,"pid":…,"box":[x0,y0,x1,y1]} (the program keeps running).
//   find <timeout ms>
//       the marker's box as above, without spawning (ms counts from the call).
//   keys <count> <x0> <y0> <x1> <y1>
//       types "x" with XTest that many times into the focused window; each time the time from
//       the key press until the given screen rectangle changes, then BackSpace and a wait
//       until the rectangle is as it was (not timed); prints {"ms":[…],"at":[…],"misses":n} (at: the
//       wall clock of each press, ms since the epoch; a miss has an "at" and no "ms").
//   color <timeout ms> <rrggbb> <x0> <y0> <x1> <y1>
//       waits until at least 20 pixels of that colour (each channel within 16) show in the
//       rectangle; prints {"ms":…,"epoch":…} (epoch: the wall clock then, in seconds, to compare
//       with a shell's $EPOCHREALTIME). The rectangle is polled every 0.5 ms.
// Screen reads go through MIT-SHM (XShmGetImage), so a poll of a small rectangle costs tens of
// microseconds and the whole screen a few milliseconds.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

struct Grab {
  Display* dpy;
  XImage* img = nullptr;
  XShmSegmentInfo shm{};
  int x, y, w, h;

  Grab(Display* d, int x0, int y0, int width, int height) : dpy(d), x(x0), y(y0), w(width), h(height) {
    int screen = DefaultScreen(dpy);
    img = XShmCreateImage(dpy, DefaultVisual(dpy, screen), DefaultDepth(dpy, screen), ZPixmap, nullptr, &shm, w, h);
    if (!img) throw std::runtime_error("XShmCreateImage failed");
    shm.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(img->bytes_per_line) * h, IPC_CREAT | 0600);
    shm.shmaddr = img->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(dpy, &shm);
    XSync(dpy, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);  // freed once both sides detach
  }
  ~Grab() {
    XShmDetach(dpy, &shm);
    shmdt(shm.shmaddr);
    img->data = nullptr;
    XDestroyImage(img);
  }
  void read() { XShmGetImage(dpy, DefaultRootWindow(dpy), img, x, y, AllPlanes); }
  size_t bytes() const { return static_cast<size_t>(img->bytes_per_line) * h; }
  unsigned long pixel(int px, int py) const { return XGetPixel(img, px, py); }
};

bool magenta(unsigned long p) {
  int r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
  return r >= 240 && b >= 240 && g <= 16;
}

// The marker's box on the whole-screen grab, when at least `minimum` marker pixels show.
bool findMarker(Grab& g, int box[4], int minimum = 60) {
  g.read();
  int count = 0, x0 = g.w, y0 = g.h, x1 = -1, y1 = -1;
  for (int py = 0; py < g.h; ++py) {
    for (int px = 0; px < g.w; ++px) {
      if (!magenta(g.pixel(px, py))) continue;
      ++count;
      if (px < x0) x0 = px;
      if (px > x1) x1 = px;
      if (py < y0) y0 = py;
      if (py > y1) y1 = py;
    }
  }
  if (count < minimum) return false;
  box[0] = x0, box[1] = y0, box[2] = x1, box[3] = y1;
  return true;
}

int waitMarker(Display* dpy, Clock::time_point t0, double timeoutMs, pid_t pid) {
  int screen = DefaultScreen(dpy);
  Grab whole(dpy, 0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen));
  int box[4];
  while (msSince(t0) < timeoutMs) {
    if (findMarker(whole, box)) {
      double ms = msSince(t0);
      std::printf("{\"ms\":%.2f,\"pid\":%d,\"box\":[%d,%d,%d,%d]}\n", ms, static_cast<int>(pid), box[0], box[1], box[2], box[3]);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("{\"error\":\"no prompt marker within %.0f ms\",\"pid\":%d}\n", timeoutMs, static_cast<int>(pid));
  return 2;
}

void key(Display* dpy, KeySym sym) {
  KeyCode code = XKeysymToKeycode(dpy, sym);
  XTestFakeKeyEvent(dpy, code, True, CurrentTime);
  XTestFakeKeyEvent(dpy, code, False, CurrentTime);
  XFlush(dpy);
}

// Waits until the rectangle differs from (or, with `same`, equals) `ref`; answers the ms or -1.
double waitRect(Grab& g, const std::vector<char>& ref, bool same, Clock::time_point t0, double timeoutMs) {
  while (msSince(t0) < timeoutMs) {
    g.read();
    bool equal = std::memcmp(g.img->data, ref.data(), ref.size()) == 0;
    if (equal == same) return msSince(t0);
    std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  return -1;
}

// Waits for `rgb` in the rectangle; the wall clock of the first read that shows it.
int waitColor(Display* dpy, double timeoutMs, unsigned long rgb, int x0, int y0, int x1, int y1) {
  Grab g(dpy, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  auto near = [](int a, int b) { return a - b <= 16 && b - a <= 16; };
  int r = (rgb >> 16) & 0xff, gr = (rgb >> 8) & 0xff, b = rgb & 0xff;
  auto t0 = Clock::now();
  while (msSince(t0) < timeoutMs) {
    g.read();
    int count = 0;
    for (int py = 0; py < g.h && count < 20; ++py)
      for (int px = 0; px < g.w && count < 20; ++px) {
        unsigned long p = g.pixel(px, py);
        if (near((p >> 16) & 0xff, r) && near((p >> 8) & 0xff, gr) && near(p & 0xff, b)) ++count;
      }
    if (count >= 20) {
      double epoch = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      std::printf("{\"ms\":%.2f,\"epoch\":%.6f}\n", msSince(t0), epoch);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  std::printf("{\"error\":\"the colour did not show within %.0f ms\"}\n", timeoutMs);
  return 2;
}

int keys(Display* dpy, int count, int x0, int y0, int x1, int y1) {
  Grab g(dpy, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
  g.read();
  std::vector<char> idle(g.img->data, g.img->data + g.bytes());
  std::string out = "{\"ms\":[";
  // The wall clock at each press, in ms since the epoch (to line up with a page's own stamps).
  std::string at = "[";
  int misses = 0;
  for (int i = 0; i < count; ++i) {
    // An irregular gap, so the keys do not fall in step with a periodic redraw.
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + (i * 37) % 80));
    auto t0 = Clock::now();
    if (at.back() != '[') at += ',';
    at += std::to_string(std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count());
    key(dpy, XK_x);
    double ms = waitRect(g, idle, false, t0, 3000);
    if (ms < 0) ++misses;
    else {
      if (out.back() != '[') out += ',';
      out += std::to_string(ms);
    }
    key(dpy, XK_BackSpace);
    if (waitRect(g, idle, true, Clock::now(), 3000) < 0) {
      // The rectangle did not come back (an unrelated change beside the prompt): take it as the new idle.
      g.read();
      idle.assign(g.img->data, g.img->data + g.bytes());
    }
  }
  out += "],\"at\":" + at + "],\"misses\":" + std::to_string(misses) + "}";
  std::puts(out.c_str());
  return misses == count ? 2 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_screen_probe launch <ms> <program> [args…] | find <ms> | keys <n> <x0> <y0> <x1> <y1> | "
                 "color <ms> <rrggbb> <x0> <y0> <x1> <y1>\n");
    return 64;
  }
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int ev, err, major, minor;
  if (!XShmQueryExtension(dpy) || !XTestQueryExtension(dpy, &ev, &err, &major, &minor)) {
    std::fprintf(stderr, "the display lacks MIT-SHM or XTEST\n");
    return 1;
  }
  std::string cmd = argv[1];
  try {
    if (cmd == "launch" && argc >= 4) {
      auto t0 = Clock::now();
      pid_t pid = fork();
      if (pid == 0) {
        setsid();
        int null = open("/dev/null", O_RDWR);
        for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
        execvp(argv[3], argv + 3);
        _exit(127);
      }
      return waitMarker(dpy, t0, std::atof(argv[2]), pid);
    }
    if (cmd == "find" && argc == 3) return waitMarker(dpy, Clock::now(), std::atof(argv[2]), 0);
    if (cmd == "color" && argc == 8)
      return waitColor(dpy, std::atof(argv[2]), std::strtoul(argv[3], nullptr, 16), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::atoi(argv[6]), std::atoi(argv[7]));
    if (cmd == "keys" && argc == 7)
      return keys(dpy, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  std::fprintf(stderr, "bad arguments\n");
  return 64;
}
