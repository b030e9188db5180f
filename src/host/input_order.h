#pragma once
// Keys and pointer presses reach a page in the order the user made them.
//
// WebKit sends a view's key events and its mouse events to the web process through two queues
// of its own, each waiting for the page to finish one event before it sends the next. While the
// page is busy both queues fill, and when it is free again they drain side by side: a click made
// after a burst of typing can reach the page before the last keys of that burst (which then land
// wherever the click moved the focus), and keys typed after a click can reach it before the
// click. InputOrder keeps one order instead: an event goes on to the view only once the page has
// dealt with the one before it, whatever its kind; the others wait here, in arrival order.
// Pointer motion waiting behind another event is coalesced to the newest.
//
// This is the decision logic alone; the GTK side (input_order_gtk.cpp) feeds it the events of
// one view and tells it when the page has dealt with an event.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace hm::host {

enum class InputKind {
  Key,      // key press or release
  Pointer,  // button press or release, pointer entering or leaving
  Motion,   // pointer motion: only the newest waiting one is kept
};

class InputOrder {
 public:
  // Past this many waiting events the order is given up: events go on to the view at once
  // (where WebKit queues them as it would without us) until the waiting ones are through.
  static constexpr std::size_t kMaxWaiting = 65536;

  // Whether an event arriving now has to wait: the page has not dealt with the last event
  // handed to it yet, or earlier events are waiting.
  bool must_wait() const;

  // Keeps `event` (the caller's copy) waiting behind the others. Answers the event it
  // replaces (an older waiting motion the caller frees), or nullptr.
  void* wait(InputKind kind, void* event);

  // An event was handed to the page: the next one waits until `settled`.
  void handed_on();

  // The page has dealt with the last event handed to it. Answers the next waiting event,
  // which the caller hands on now (and then calls handed_on), or nullptr when none waits.
  void* settled();

  // The page is gone (its process ended, the view closed): nothing waits for it any more.
  // Answers the waiting events for the caller to free.
  std::vector<void*> reset();

  // What tells a key event apart: a key the page left unhandled is sent back by WebKit through
  // GTK (so that the window's accelerators see it), and it must go through at once as the same
  // key, not wait as new input.
  struct KeyStamp {
    int type = 0;
    std::uint32_t time = 0;
    std::uint32_t keyval = 0;
    std::uint32_t keycode = 0;
    std::uint32_t state = 0;
    bool operator==(const KeyStamp&) const = default;
  };
  static constexpr std::size_t kRememberedKeys = 64;

  // A key event was handed to the page (the newest kRememberedKeys are kept).
  void remember(const KeyStamp& key);

  // Whether `key` is one handed to the page before, coming back; true once for each.
  bool coming_back(const KeyStamp& key);

  std::size_t waiting() const { return waiting_.size(); }
  bool page_busy() const { return page_busy_; }

 private:
  struct Waiting {
    InputKind kind;
    void* event;
  };
  std::deque<Waiting> waiting_;
  std::deque<KeyStamp> handed_keys_;
  bool page_busy_ = false;
};

}  // namespace hm::host
