/*
 * Runs a Node script as a child process and controls it over pipes, with one JSON message per line
 * in both directions. The constructor starts the child and waits for its first line, which gives
 * the ports and the CA file that the URL helpers and tests need. The control methods then go
 * through call(), which numbers a message and reads lines until the reply with that number
 * arrives. A mutex is held for the whole exchange, so threads take turns. Closing the child's
 * input is the signal to end, which the destructor uses before it resorts to a kill.
 */
#include "standin.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// POSIX leaves it to the program to declare environ; it is handed to posix_spawn so the child
// inherits this process's environment.
extern char** environ;

namespace hm::test {

AiStandin::AiStandin(const std::vector<std::string>& names) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  // The child must not keep the write end of its own input, or it would never see that input
  // close.
  posix_spawn_file_actions_addclose(&actions, in_pipe[1]);
  posix_spawn_file_actions_addclose(&actions, out_pipe[0]);
  std::string joined;
  // {"a", "b"} becomes "a,b"; with no names the string stays empty and the option is left out
  // below.
  for (const auto& n : names) joined += (joined.empty() ? "" : ",") + n;
  std::vector<std::string> argv_s = {HM_NODE_EXECUTABLE, HM_AI_STANDIN_SCRIPT};
  if (!joined.empty()) {
    argv_s.push_back("--names");
    argv_s.push_back(joined);
  }
  std::vector<char*> argv;
  // These pointers lead into argv_s, which must therefore be complete by now and outlive the spawn
  // call.
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  int rc = posix_spawn(&pid_, HM_NODE_EXECUTABLE, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends. If it kept the write end of the output pipe, read_line
  // would block forever after the child's death instead of reaching the end of input.
  close(in_pipe[0]);
  close(out_pipe[1]);
  if (rc != 0) throw std::runtime_error("cannot start the AI stand-in");
  to_ = fdopen(in_pipe[1], "w");
  from_ = fdopen(out_pipe[0], "r");
  // Blocks until the child has written its first line, so the ports are known once the constructor
  // returns.
  auto hello = nlohmann::json::parse(read_line());
  http_port_ = hello.at("http").get<uint16_t>();
  https_port_ = hello.at("https").get<uint16_t>();
  raw_port_ = hello.at("raw").get<uint16_t>();
  ca_file_ = hello.at("ca").get<std::string>();
}

AiStandin::~AiStandin() {
  if (to_) fclose(to_);  // the stand-in ends when its input closes
  if (pid_ > 0) {
    int status = 0;
    // 50 rounds of 20 ms give the child about one second to finish by itself.
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        break;
      }
      usleep(20000);
    }
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      // Even a killed child has to be waited for, or it would remain as a zombie process.
      waitpid(pid_, &status, 0);
    }
  }
  if (from_) fclose(from_);
}

std::string AiStandin::read_line() {
  std::string line;
  int ch;
  while ((ch = fgetc(from_)) != EOF && ch != '\n') line += static_cast<char>(ch);
  // A last line without a newline is still returned; only an end of input with nothing read
  // throws.
  if (ch == EOF && line.empty()) throw std::runtime_error("the AI stand-in ended");
  return line;
}

nlohmann::json AiStandin::call(nlohmann::json message) {
  std::lock_guard lock(mutex_);
  int id = next_id_++;
  message["id"] = id;
  // dump() without indentation escapes line breaks within strings, so a message is exactly one
  // line.
  std::string text = message.dump() + "\n";
  fwrite(text.data(), 1, text.size(), to_);
  // A stream on a pipe is buffered. Without the flush the child could wait for the message while
  // this side waits for the reply.
  fflush(to_);
  for (;;) {
    auto reply = nlohmann::json::parse(read_line());
    // Lines with another id are dropped, and a line without one counts as -1.
    if (reply.value("id", -1) == id) return reply;
  }
}

std::string AiStandin::http_url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(http_port_) + path;
}
std::string AiStandin::raw_url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(raw_port_) + path;
}
std::string AiStandin::https_url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(https_port_) + path;
}

void AiStandin::plan(const std::string& path, const nlohmann::json& plan) {
  call({{"op", "plan"}, {"path", path}, {"plan", plan}});
}

nlohmann::json AiStandin::requests() { return call({{"op", "requests"}}).at("requests"); }

nlohmann::json AiStandin::requests_to(const std::string& path) {
  nlohmann::json out = nlohmann::json::array();
  for (auto& r : requests())
    if (r.at("path") == path) out.push_back(r);
  return out;
}

// The waiting is done in the child, but call() holds the mutex meanwhile. A release from another
// thread gets through only after this returns.
bool AiStandin::await_requests(const std::string& path, int count, int timeout_ms) {
  return call({{"op", "await"}, {"path", path}, {"count", count}, {"timeoutMs", timeout_ms}}).value("ok", false);
}

void AiStandin::release(const std::string& gate) { call({{"op", "release"}, {"gate", gate}}); }

void AiStandin::reset() { call({{"op", "reset"}}); }

// The body is sent as serialised text within the plan, not as a nested object.
nlohmann::json AiStandin::json_reply(int status, const nlohmann::json& body) {
  return {{"status", status}, {"headers", {{"Content-Type", "application/json"}}}, {"body", body.dump()}};
}

}  // namespace hm::test
