// Closing terminals: a hang-up that ends the shell and its foreground job without
// typing anything, leaves no zombie and ends the terminal's thread.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>

#include "pty_fixture.h"

namespace hm::pty {
namespace {

using namespace std::chrono_literals;
using testing::wait_until;

// Text of a /proc file, empty when it cannot be read (the process may end meanwhile).
std::string read_proc(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string out;
  char buf[1024];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
  close(fd);
  return out;
}

// The process's state letter from /proc, or 0 when it does not exist.
char process_state(pid_t pid) {
  std::string stat = read_proc("/proc/" + std::to_string(pid) + "/stat");
  auto paren = stat.rfind(')');
  if (paren == std::string::npos || paren + 2 >= stat.size()) return 0;
  return stat[paren + 2];
}

// Our children that have ended but were not reaped.
int zombie_children() {
  int n = 0;
  DIR* d = opendir("/proc");
  while (dirent* e = readdir(d)) {
    pid_t pid = atoi(e->d_name);
    if (pid <= 0) continue;
    std::string stat = read_proc(std::string("/proc/") + e->d_name + "/stat");
    auto paren = stat.rfind(')');
    if (paren == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (sscanf(stat.c_str() + paren + 2, "%c %d", &state, &ppid) == 2 && ppid == getpid() && state == 'Z') ++n;
  }
  closedir(d);
  return n;
}

enum class Left { prompt, cat, half_typed_line, disowned_sleep };

struct CloseCase {
  std::string shell;
  Left left;
};

class Closing : public testing::PtyTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, HangsUpWithoutTypingAndLeavesNothingBehind) {
  const auto& c = GetParam();
  spawn(0, c.shell);
  write(0, "printf '=%s=\\n' READY\r");
  ASSERT_TRUE(wait_output(0, "=READY="));
  pid_t shell = *manager_->shell_pid(0);
  auto ran = home_.path() / "ran";
  pid_t background = 0;

  switch (c.left) {
    case Left::prompt:
      break;
    case Left::cat:
      write(0, "cat\r");
      ASSERT_TRUE(wait_until([&] {
        return !read_proc("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) + "/children").empty();
      }));
      break;
    case Left::half_typed_line:
      write(0, "touch \"$HOME/ran\"");
      ASSERT_TRUE(wait_output(0, "/ran\""));
      break;
    case Left::disowned_sleep: {
      bool bash = c.shell.find("bash") != std::string::npos;
      write(0, std::string("sleep 1000 & ") + (bash ? "disown; " : "") + "printf '=%s=%s=\\n' BG $!\r");
      ASSERT_TRUE(wait_output(0, "=BG="));
      ASSERT_TRUE(wait_until([&] { return output(0).find("=\r\n", output(0).find("=BG=") + 4) != std::string::npos; }));
      auto out = output(0);
      auto at = out.find("=BG=") + 4;
      background = static_cast<pid_t>(std::stol(out.substr(at, out.find('=', at) - at)));
      break;
    }
  }

  auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(call("close_pty", {{"id", 0}}).ok);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 50ms) << "close waited on the main thread";
  EXPECT_FALSE(manager_->has_pty(0));
  EXPECT_FALSE(control_->session.summary(0));

  ASSERT_TRUE(wait_exit(0, 3000ms)) << "no exit event";
  EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }, 3000ms)) << "thread still running";
  EXPECT_EQ(process_state(shell), 0) << "the shell is still there";
  EXPECT_EQ(zombie_children(), 0);
  EXPECT_EQ(exit_events(0), 1);
  EXPECT_FALSE(control_->session.summary(0));

  if (c.left == Left::half_typed_line) {
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(std::filesystem::exists(ran)) << "the half-typed line ran";
  }
  if (background > 0) {
    // Background jobs that ignore the hang-up are left alone.
    EXPECT_NE(process_state(background), 0) << "a disowned job was killed";
    kill(background, SIGKILL);
  }
}

std::string case_name(const ::testing::TestParamInfo<CloseCase>& info) {
  static const char* const left[] = {"AtPrompt", "InCat", "HalfTypedLine", "DisownedSleep"};
  std::string shell = info.param.shell.substr(info.param.shell.rfind('/') + 1);
  return shell + "_" + left[static_cast<int>(info.param.left)];
}

INSTANTIATE_TEST_SUITE_P(Shells, Closing,
                         ::testing::Values(CloseCase{"/bin/bash", Left::prompt}, CloseCase{"/bin/bash", Left::cat},
                                           CloseCase{"/bin/bash", Left::half_typed_line},
                                           CloseCase{"/bin/bash", Left::disowned_sleep},
                                           CloseCase{"/bin/sh", Left::prompt}, CloseCase{"/bin/sh", Left::cat},
                                           CloseCase{"/bin/sh", Left::half_typed_line},
                                           CloseCase{"/bin/sh", Left::disowned_sleep},
                                           CloseCase{"/bin/zsh", Left::prompt}, CloseCase{"/usr/bin/fish", Left::cat}),
                         case_name);

class Hangup : public testing::PtyTest {};

// A foreground program that ignores SIGHUP is killed after the grace.
TEST_F(Hangup, CloseKillsAForegroundProgramThatIgnoresHangUp) {
  spawn(0, "/bin/bash");
  write(0, "trap '' HUP; printf '=%s=\\n' READY; exec sleep 1000\r");
  ASSERT_TRUE(wait_output(0, "=READY="));
  pid_t shell = *manager_->shell_pid(0);
  std::this_thread::sleep_for(100ms);
  ASSERT_TRUE(call("close_pty", {{"id", 0}}).ok);
  ASSERT_TRUE(wait_exit(0, 3000ms));
  EXPECT_TRUE(wait_until([&] { return process_state(shell) == 0; }, 3000ms));
}

// A second spawn on one id hangs the first shell up; the id then belongs to the new one.
TEST_F(Hangup, RespawnOnAnIdHangsTheFirstShellUp) {
  spawn(3, "/bin/bash");
  write(3, "printf '=%s=\\n' ONE\r");
  ASSERT_TRUE(wait_output(3, "=ONE="));
  pid_t first = *manager_->shell_pid(3);
  spawn(3, "/bin/sh");
  pid_t second = *manager_->shell_pid(3);
  EXPECT_NE(first, second);
  EXPECT_TRUE(wait_until([&] { return process_state(first) == 0; }, 3000ms)) << "first shell still runs";
  write(3, "printf '=%s=\\n' TWO\r");
  EXPECT_TRUE(wait_output(3, "=TWO="));
  EXPECT_EQ(exit_events(3), 0) << "the first terminal ended the id of the second";
  EXPECT_TRUE(control_->session.summary(3));
  EXPECT_EQ(control_->session.summary(3)->shell, "/bin/sh");
  EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 1; }));
  ASSERT_TRUE(call("close_pty", {{"id", 3}}).ok);
  EXPECT_TRUE(wait_exit(3));
  EXPECT_EQ(exit_events(3), 1);
}

// A re-spawn on one id while the old terminal floods (seq): nothing the old one prints
// reaches the id's events or record once the new spawn has returned. Repeated, since the
// old terminal's chunk in flight at that moment is what used to slip through.
TEST_F(Hangup, RespawnKeepsTheOldTerminalsOutputOutOfTheNewOnes) {
  // Output events of one id, split at a mark.
  class MarkedSink : public hm::host::EventSink {
   public:
    std::optional<std::string> emit(std::string_view event, nlohmann::json payload) override {
      std::lock_guard lock(mutex_);
      if (event != "pty-output-7") return std::nullopt;
      if (marked_) after_ += payload.get<std::string>();
      else ++before_;
      return std::nullopt;
    }
    std::optional<std::string> emit_to(std::string_view, std::string_view event, nlohmann::json payload) override {
      return emit(event, std::move(payload));
    }
    void mark(bool on) {
      std::lock_guard lock(mutex_);
      marked_ = on;
      after_.clear();
      before_ = 0;
    }
    std::string after() {
      std::lock_guard lock(mutex_);
      return after_;
    }
    int before() {
      std::lock_guard lock(mutex_);
      return before_;
    }

   private:
    std::mutex mutex_;
    bool marked_ = false;
    std::string after_;
    int before_ = 0;
  };
  // Outlives a failed assertion's early return: the terminals' threads may still emit.
  static MarkedSink sink;
  // The largest whole line of digits in a text.
  auto largest_number = [](const std::string& text) {
    unsigned long largest = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.size() < 19 && line.find_first_not_of("0123456789") == std::string::npos)
        largest = std::max(largest, std::stoul(line));
    }
    return largest;
  };

  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    sink.mark(false);
    manager_->spawn_pty_session(sink, control_, 7, 80, 24, {std::string("exec seq 1 999999999"), std::nullopt, {}});
    ASSERT_TRUE(wait_until([&] { return sink.before() >= 8; }, 5000ms)) << "seq printed nothing";
    manager_->spawn_pty_session(sink, control_, 7, 80, 24, {std::string("printf NEW-SHELL; exec sleep 30"), std::nullopt, {}});
    sink.mark(true);
    const unsigned long last_old = largest_number(control_->session.output(7).value_or(""));
    ASSERT_GT(last_old, 0u);
    ASSERT_TRUE(wait_until([&] { return sink.after().find("NEW-SHELL") != std::string::npos; }, 5000ms))
        << sink.after().substr(0, 200);
    const std::string after = sink.after();
    EXPECT_EQ(after.find_first_of("0123456789"), std::string::npos) << "old output in the new events: "
                                                                    << after.substr(0, 200);
    EXPECT_LE(largest_number(control_->session.output(7).value_or("")), last_old) << "old output in the record";
  }
  manager_->close_pty(7);
  EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }, 5000ms));
}

}  // namespace
}  // namespace hm::pty
