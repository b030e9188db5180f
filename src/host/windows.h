#pragma once
// Windows by label: what the window commands accept and which windows are the app's own.
// Plain C++ (the GTK side lives in window_commands.cpp and navigation.cpp).

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/command.h"

namespace hm::host {

inline constexpr const char* kOwnScheme = "harrowmint";
inline constexpr const char* kOwnOrigin = "harrowmint://localhost";

// The windows that show the app's own pages and get the command bridge and events: the
// labels the application context grants its access rules ("main", "settings" and
// "assistant" until set otherwise, once at start-up).
bool is_app_window_label(const std::string& label);
void set_app_window_labels(std::vector<std::string> labels);

// True when `uri` is a page of our own scheme.
bool is_own_page(const std::string& uri);

// "plugin:window|create" arguments.
struct WindowRequest {
  std::string label;
  std::string url;
  std::string title;
  int width = 800;
  int height = 600;
  std::optional<int> min_width;
  std::optional<int> min_height;
  bool center = false;
  std::optional<std::string> transient_for;
};
WindowRequest parse_window_request(const Call& call);

// The address a window loads for `url`: a path of our own scheme ("/index.html?x=1") for
// any window, or an http(s) address for a window that is not one of the app's own. Throws
// CommandError with the reason otherwise.
std::string window_page_uri(const std::string& label, const std::string& url);

std::string window_exists_error(const std::string& label);
std::string window_not_found_error(const std::string& label);

// A fresh random key (hex) that a window's bridge sends with every call.
std::string new_bridge_key();

// Compares without leaking where the texts differ.
bool same_key(const std::string& a, const std::string& b);

}  // namespace hm::host
