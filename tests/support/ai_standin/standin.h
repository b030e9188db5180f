#pragma once
// Starts the AI provider stand-in (standin.mjs) on 127.0.0.1 and steers it over its
// standard input and output: plans per path, the recorded requests, gates.

#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hm::test {

class AiStandin {
 public:
  // `names`: extra DNS names for the server certificate.
  explicit AiStandin(const std::vector<std::string>& names = {});
  ~AiStandin();
  AiStandin(const AiStandin&) = delete;
  AiStandin& operator=(const AiStandin&) = delete;

  uint16_t http_port() const { return http_port_; }
  uint16_t https_port() const { return https_port_; }
  // The bare listener that records request heads byte for byte (the record's "rawHead").
  std::string raw_url(const std::string& path) const;
  const std::string& ca_file() const { return ca_file_; }
  std::string http_url(const std::string& path) const;
  std::string https_url(const std::string& path) const;

  void plan(const std::string& path, const nlohmann::json& plan);
  // Every request so far, in arrival order.
  nlohmann::json requests();
  nlohmann::json requests_to(const std::string& path);
  // True once `count` requests to `path` have arrived (false after `timeout_ms`).
  bool await_requests(const std::string& path, int count = 1, int timeout_ms = 5000);
  void release(const std::string& gate);
  void reset();

  // A plan answering a one-shot reply with `status` and a JSON body.
  static nlohmann::json json_reply(int status, const nlohmann::json& body);

 private:
  nlohmann::json call(nlohmann::json message);
  std::string read_line();

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
  std::mutex mutex_;
  int next_id_ = 1;
  uint16_t http_port_ = 0, https_port_ = 0, raw_port_ = 0;
  std::string ca_file_;
};

}  // namespace hm::test
