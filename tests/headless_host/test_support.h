/*
 * Gives each test its own HeadlessHost over a fresh temporary directory and talks to it over HTTP
 * on the host's port. The GET and POST helpers read the bearer token from the running host, so
 * they work only between SetUp and TearDown. TearDown destroys the host before the directory is
 * removed.
 */
#pragma once
// A headless host in a temporary HOME, and waiting helpers.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "control_api/http_client.h"
#include "headless_host.h"

namespace hm::headless::test {

class TempHome {
 public:
  TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hm-headless-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern has to be a writable string.
    path = mkdtemp(pattern.data());
  }
  ~TempHome() {
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

inline bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Checks once more after the deadline, so a condition met during the last sleep still counts.
  return condition();
}

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { host = std::make_unique<HeadlessHost>(HeadlessOptions{home.path, {}}); }
  void TearDown() override { host.reset(); }

  std::string auth() const { return "Authorization: Bearer " + host->control_state()->auth_token(); }
  hm::test::HttpResponse api_get(const std::string& target) {
    return hm::test::http_request(host->server().port, "GET", target, {auth()});
  }
  hm::test::HttpResponse api_post(const std::string& target, const std::string& body) {
    return hm::test::http_request(host->server().port, "POST", target, {auth(), "Content-Type: application/json"},
                                  &body);
  }
  nlohmann::json api_json(const std::string& target) { return nlohmann::json::parse(api_get(target).body); }

  TempHome home;
  std::unique_ptr<HeadlessHost> host;
};

}  // namespace hm::headless::test
