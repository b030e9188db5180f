// Terminals against real shells on real PTYs.

#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "pty/child.h"
#include "pty_fixture.h"

namespace hm::pty {
namespace {

using namespace std::chrono_literals;
using testing::ScopedEnv;
using testing::wait_until;

const std::string kReplacement = "\xEF\xBF\xBD";

// The value the shell printed with printf '=%s=%s=\n' TAG value (the typed command
// echoed by the terminal never contains "=TAG=").
std::optional<std::string> field(const std::string& out, const std::string& tag) {
  std::string key = "=" + tag + "=";
  auto at = out.find(key);
  if (at == std::string::npos) return std::nullopt;
  auto start = at + key.size();
  auto end = out.find("=\r\n", start);
  if (end == std::string::npos) return std::nullopt;
  return out.substr(start, end - start);
}

std::string print(const std::string& tag, const std::string& expr) {
  return "printf '=%s=%s=\\n' " + tag + " \"" + expr + "\"\r";
}

class Terminals : public testing::PtyTest {
 protected:
  std::string await_field(uint32_t id, const std::string& tag) {
    std::optional<std::string> v;
    wait_until([&] { return (v = field(output(id), tag)).has_value(); });
    if (!v) ADD_FAILURE() << "no =" << tag << "= in:\n" << output(id);
    return v.value_or("<missing>");
  }
};

TEST_F(Terminals, IdsCountFromZero) {
  EXPECT_EQ(call("create_pty_id").value, 0);
  EXPECT_EQ(call("create_pty_id").value, 1);
  EXPECT_EQ(call("create_pty_id").value, 2);
}

TEST_F(Terminals, UnknownIds) {
  auto w = call("write_to_pty", {{"id", 41}, {"data", "x"}});
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, "PTY not found");
  auto r = call("resize_pty", {{"id", 41}, {"cols", 10}, {"rows", 5}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "PTY not found");
  EXPECT_FALSE(control_->session.summary(41));  // no record made

  control_->session.append_tab_output(42, "left over");
  auto c = call("close_pty", {{"id", 42}});
  EXPECT_TRUE(c.ok);
  EXPECT_FALSE(control_->session.summary(42));

  // Argument errors name the key and the command; nothing is opened.
  auto bad = call("spawn_pty", {{"id", 1}, {"cols", 70000}, {"rows", 5}});
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("cols"), std::string::npos);
  EXPECT_NE(bad.error.find("spawn_pty"), std::string::npos);
  EXPECT_FALSE(manager_->has_pty(1));
}

// What a shell finds itself in, for the interactive shells and the fallback sh -lc.
TEST_F(Terminals, ShellStartsInItsOwnSessionWithTheTerminalAsControllingTty) {
  // A descriptor of ours without close-on-exec must not reach the shell.
  int leaked[2];
  ASSERT_EQ(pipe(leaked), 0);
  for (std::string shell : {"/bin/bash", "/bin/sh"}) {
    SCOPED_TRACE(shell);
    uint32_t id = static_cast<uint32_t>(call("create_pty_id").value.get<int>());
    spawn(id, shell, nlohmann::json::object(), 100, 30);
    write(id, print("TTY", "$(ps -o tty= -p $$)") + print("SID", "$(ps -o sid= -p $$ | tr -d ' ')/$$") +
                  print("PWD", "$PWD") + print("TERM", "$TERM:$COLORTERM") + print("SIZE", "$(stty size)") +
                  print("SHELL", "$SHELL"));
    EXPECT_EQ(await_field(id, "TTY").rfind("pts/", 0), 0u);
    std::string sid = await_field(id, "SID");
    auto slash = sid.find('/');
    ASSERT_NE(slash, std::string::npos);
    EXPECT_EQ(sid.substr(0, slash), sid.substr(slash + 1)) << "the shell leads its own session";
    EXPECT_EQ(sid.substr(slash + 1), std::to_string(*manager_->shell_pid(id)));
    EXPECT_EQ(await_field(id, "PWD"), home_.path().string());
    EXPECT_EQ(await_field(id, "TERM"), "xterm-256color:truecolor");
    EXPECT_EQ(await_field(id, "SIZE"), "30 100");
    // Whatever the shell holds is its terminal or what it opened itself: no pipe,
    // event, process or PTY master descriptor of ours (the earlier terminals' included).
    std::filesystem::path fds = "/proc/" + std::to_string(*manager_->shell_pid(id)) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(fds)) {
      std::string target = std::filesystem::read_symlink(entry.path()).string();
      EXPECT_TRUE(target.rfind("/dev/pts/", 0) == 0 || target == "/dev/tty" || target == "/dev/null")
          << "descriptor " << entry.path().filename() << " -> " << target;
    }
    EXPECT_FALSE(await_field(id, "SHELL").empty());
  }
  close(leaked[0]);
  close(leaked[1]);
}

// A variable the program set for itself (its web views') is kept from the shells; the rest of
// our environment reaches them.
TEST_F(Terminals, VariablesKeptFromShellsDoNotReachThem) {
  setenv("HM_TEST_OURS_ONLY", "1", 1);
  setenv("HM_TEST_PASSED_ON", "yes", 1);
  hm::pty::keep_from_shells("HM_TEST_OURS_ONLY");
  uint32_t id = static_cast<uint32_t>(call("create_pty_id").value.get<int>());
  spawn(id, "/bin/bash", nlohmann::json::object(), 80, 24);
  write(id, print("VARS", "${HM_TEST_OURS_ONLY-unset}:${HM_TEST_PASSED_ON-unset}"));
  EXPECT_EQ(await_field(id, "VARS"), "unset:yes");
  unsetenv("HM_TEST_OURS_ONLY");
  unsetenv("HM_TEST_PASSED_ON");
}

// The program ignores SIGPIPE and its threads may block signals; none of that reaches
// the terminal's program.
class SignalsOfOurs {
 public:
  SignalsOfOurs() {
    old_pipe_ = signal(SIGPIPE, SIG_IGN);
    // An ignore of a signal the C library keeps for itself (32) can be inherited from
    // whoever started us; only the kernel call can set or clear it.
    syscall(SYS_rt_sigaction, 32, &ignore_, &old_32_, sizeof(ignore_.mask));
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGUSR1);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, &old_mask_);
  }
  ~SignalsOfOurs() {
    syscall(SYS_rt_sigaction, 32, &old_32_, nullptr, sizeof(old_32_.mask));
    pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    signal(SIGPIPE, old_pipe_);
  }

 private:
  struct KernelSigaction {
    void (*handler)(int);
    unsigned long flags;
    void (*restorer)();
    unsigned long mask;
  };
  sighandler_t old_pipe_;
  sigset_t old_mask_;
  KernelSigaction ignore_{SIG_IGN, 0, nullptr, 0};
  KernelSigaction old_32_{};
};

std::string status_line(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return line.substr(key.size() + 2);
  return "";
}

TEST_F(Terminals, ProgramStartsWithDefaultSignalsAndAnEmptyMask) {
  SignalsOfOurs ours;
  spawn(0, "cat");  // found through `which`, started directly
  pid_t pid = *manager_->shell_pid(0);
  ASSERT_TRUE(wait_until([&] { return status_line(pid, "Name") == "cat"; }));
  EXPECT_EQ(status_line(pid, "SigIgn"), "0000000000000000");
  EXPECT_EQ(status_line(pid, "SigBlk"), "0000000000000000");

  spawn(1, "/bin/bash");
  write(1, "yes | head -n1 >/dev/null; " + print("PIPE", "${PIPESTATUS[*]}"));
  EXPECT_EQ(await_field(1, "PIPE"), "141 0");
}

TEST_F(Terminals, WorkingFolderGivenOrRefused) {
  auto sub = home_.path() / "work dir";
  std::filesystem::create_directory(sub);
  spawn(0, "/bin/sh", {{"cwd", sub.string()}});
  write(0, print("PWD", "$PWD"));
  EXPECT_EQ(await_field(0, "PWD"), sub.string());

  for (std::string bad : std::vector<std::string>{"relative/dir", (home_.path() / "missing").string(),
                                                   (home_.path() / "file").string(), ""}) {
    std::ofstream(home_.path() / "file") << "x";
    auto a = call("spawn_pty", {{"id", 5}, {"cols", 80}, {"rows", 24}, {"cwd", bad}});
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.error, "Working folder '" + bad + "' is not an existing absolute folder.");
    EXPECT_FALSE(manager_->has_pty(5));
    EXPECT_FALSE(control_->session.summary(5)) << "a refused spawn changes nothing";
  }
  // null behaves as absent
  spawn(6, "/bin/sh", {{"cwd", nullptr}});
  write(6, print("PWD", "$PWD"));
  EXPECT_EQ(await_field(6, "PWD"), home_.path().string());
}

TEST_F(Terminals, ResizeReachesTheForegroundProgram) {
  spawn(0, "/bin/bash");
  // The loop runs as the foreground job, which is where the signal goes.
  write(0, "sh -c 'trap \"exit 0\" WINCH; printf \"=%s=\\n\" LOOP; while :; do sleep 0.02; done'; " +
               print("SIZE", "$(stty size)"));
  ASSERT_TRUE(wait_output(0, "=LOOP="));
  auto a = call("resize_pty", {{"id", 0}, {"cols", 132}, {"rows", 43}});
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(await_field(0, "SIZE"), "43 132");
}

TEST_F(Terminals, ShellTextRules) {
  // Surrounding blanks: the path runs with no arguments; the record keeps the text.
  spawn(0, "  /bin/bash  ");
  EXPECT_EQ(control_->session.summary(0)->shell, "  /bin/bash  ");
  write(0, print("ARGS", "$(tr '\\0' ' ' < /proc/$$/cmdline)"));
  EXPECT_EQ(await_field(0, "ARGS"), "/bin/bash ");

  // An unknown name runs through sh -lc, which reports it and ends.
  spawn(1, "no-such-shell-hm");
  EXPECT_TRUE(wait_exit(1));
  EXPECT_NE(output(1).find("no-such-shell-hm"), std::string::npos);
  EXPECT_NE(output(1).find("not found"), std::string::npos);

  // A blank text ends almost at once.
  auto started = std::chrono::steady_clock::now();
  spawn(2, "   ");
  EXPECT_TRUE(wait_exit(2, 2000ms));
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2000ms);
  // Unicode white space around it is trimmed the same way.
  spawn(3, "\xC2\xA0/bin/bash\xE3\x80\x80");
  write(3, print("ARGS", "$(tr '\\0' ' ' < /proc/$$/cmdline)"));
  EXPECT_EQ(await_field(3, "ARGS"), "/bin/bash ");
}

TEST_F(Terminals, DefaultShellFromTheAccountWhenShellIsUnset) {
  ScopedEnv shell("SHELL", std::nullopt);
  spawn(0, std::nullopt);
  write(0, print("ARGS", "$(tr '\\0' ' ' < /proc/$$/cmdline)") + print("SHELL", "$SHELL"));
  std::string account = default_shell();
  EXPECT_EQ(await_field(0, "ARGS"), account + " ");
  EXPECT_EQ(await_field(0, "SHELL"), account);
  EXPECT_EQ(control_->session.summary(0)->shell, account);

  // spawn_pty_with_shell with a null shell is the same spawn.
  auto a = call("spawn_pty_with_shell", {{"id", 1}, {"cols", 80}, {"rows", 24}, {"shell", nullptr}});
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(control_->session.summary(1)->shell, account);
  write(1, print("ARGS", "$(tr '\\0' ' ' < /proc/$$/cmdline)"));
  EXPECT_EQ(await_field(1, "ARGS"), account + " ");
}

TEST_F(Terminals, EmptyShellVariableBehavesAsABlankText) {
  ScopedEnv shell("SHELL", "");
  spawn(0, std::nullopt);
  EXPECT_TRUE(wait_exit(0, 2000ms));
}

TEST_F(Terminals, OutputIsDecodedAsAStream) {
  // é split across two reads arrives whole; a bad byte and a cut character at the end
  // become replacement characters.
  spawn(0, "printf 'A\\303'; sleep 0.3; printf '\\251B\\377C'; sleep 0.3; printf 'D\\342\\202'");
  ASSERT_TRUE(wait_exit(0));
  EXPECT_EQ(output(0), "A\xC3\xA9" "B" + kReplacement + "CD" + kReplacement);
  for (const auto& e : app_.recorder().events()) {
    if (e.name == "pty-output-0") {
      EXPECT_FALSE(e.payload.get<std::string>().empty()) << "an empty event";
    }
  }
}

TEST_F(Terminals, RecordKeepsTheLast200000Characters) {
  // 250,000 two-byte characters, then a marker.
  spawn(0, "yes '\xC3\xA9' | head -n 250000 | tr -d '\\n'; printf '=DONE='; sleep 30");
  ASSERT_TRUE(wait_until([&] { return output(0).size() >= 500'006; }, 10000ms)) << output(0).size();
  auto s = control_->session.summary(0);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->stored_output_chars, 200'000u);
  EXPECT_TRUE(s->output_truncated);
  std::string kept = *control_->session.output(0);
  EXPECT_EQ(kept.size(), 199'994u * 2 + 6);
  EXPECT_EQ(kept.substr(0, 2), "\xC3\xA9");
  EXPECT_EQ(kept.substr(kept.size() - 6), "=DONE=");
}

TEST_F(Terminals, ExitEventFollowsTheRecordsRemovalOnce) {
  spawn(0, "printf 'one line\\n'");
  ASSERT_TRUE(wait_exit(0));
  EXPECT_EQ(output(0), "one line\r\n");
  EXPECT_FALSE(control_->session.summary(0));
  EXPECT_TRUE(wait_until([&] { return manager_->live_threads() == 0; }));
  EXPECT_EQ(exit_events(0), 1);
  for (const auto& e : app_.recorder().events()) {
    if (e.name == "pty-exit-0") {
      EXPECT_TRUE(e.payload.is_null());
    }
  }
  // The instance stays until closed; its writes then fail.
  EXPECT_TRUE(manager_->has_pty(0));
  auto w = call("write_to_pty", {{"id", 0}, {"data", "x"}});
  EXPECT_FALSE(w.ok);
  EXPECT_EQ(w.error, "PTY not found");
  EXPECT_EQ(manager_->write_pty(0, "y"), std::optional<std::string>("PTY not found"));
  EXPECT_TRUE(call("close_pty", {{"id", 0}}).ok);
}

// A shell just spawned either ends (it could not run what it was given) or shows it runs.
TEST_F(Terminals, ShellStartAnswersTheEndOrThatTheShellRuns) {
  const auto plain = home_.path() / "not-executable";
  std::ofstream(plain) << "echo never\n";
  struct Case {
    std::string shell;
    uint32_t timeout_ms;
    nlohmann::json exit_code, signal;  // null for both: it runs
    std::string output;                // a part of what the terminal printed
  };
  const std::vector<Case> cases = {
      {"/nonexistent/shell", 5000, 127, nullptr, "/nonexistent/shell: not found"},
      {plain.string() + " -l", 5000, 126, nullptr, "not-executable: Permission denied"},
      {"printf 'bye\\n'; exit 3", 5000, 3, nullptr, "bye"},
      {"kill -TERM $$", 5000, nullptr, SIGTERM, ""},
      {"/bin/bash", 5000, nullptr, nullptr, ""},  // a prompt, then quiet
      {"sleep 30", 400, nullptr, nullptr, ""},    // silent: the limit ends the wait
  };
  for (uint32_t id = 0; id < cases.size(); ++id) {
    const auto& c = cases[id];
    SCOPED_TRACE(c.shell);
    spawn(id, c.shell);
    auto a = start("wait_for_shell_start", {{"id", id}, {"timeoutMs", c.timeout_ms}})->wait(8000ms);
    ASSERT_TRUE(a && a->ok) << (a ? a->error : "no answer");
    if (c.exit_code.is_null() && c.signal.is_null()) {
      EXPECT_EQ(a->value, (nlohmann::json{{"state", "running"}}));
      EXPECT_TRUE(manager_->has_pty(id));
      continue;
    }
    EXPECT_EQ(a->value["state"], "exited");
    EXPECT_EQ(a->value["exitCode"], c.exit_code);
    EXPECT_EQ(a->value["signal"], c.signal);
    EXPECT_NE(a->value["output"].get<std::string>().find(c.output), std::string::npos) << a->value["output"];
  }
  auto unknown = call("wait_for_shell_start", {{"id", 99}, {"timeoutMs", 100}});
  EXPECT_FALSE(unknown.ok);
  EXPECT_EQ(unknown.error, "PTY not found");
}

TEST_F(Terminals, LastInputAndRecordInputFalse) {
  spawn(0, "/bin/sh");
  write(0, "echo a\r");
  EXPECT_EQ(control_->session.summary(0)->last_input, "echo a\r");
  auto a = call("write_to_pty", {{"id", 0}, {"data", "hunter2"}, {"recordInput", false}});
  ASSERT_TRUE(a.ok) << a.error;
  EXPECT_EQ(control_->session.summary(0)->last_input, "echo a\r");
  ASSERT_TRUE(call("write_to_pty", {{"id", 0}, {"data", ""}, {"recordInput", nullptr}}).ok);
  EXPECT_EQ(control_->session.summary(0)->last_input, "");
}

// A terminal that reads nothing (sleep) with a paste stuck in its input keeps neither
// the main thread nor another terminal waiting; writes keep their order.
TEST_F(Terminals, StuckWriteBlocksNobodyAndWritesKeepTheirOrder) {
  spawn(0, "stty raw -echo; printf '=RAW=\\n'; sleep 30");
  ASSERT_TRUE(wait_output(0, "=RAW="));
  spawn(1, "stty raw -echo; printf '=RAW=\\n'; exec cat > \"$HOME/out\"");
  ASSERT_TRUE(wait_output(1, "=RAW="));

  auto stuck = start("write_to_pty", {{"id", 0}, {"data", std::string(200'000, 'p')}});
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(stuck->answered());

  // A resize of the stuck terminal is not queued behind its writes.
  auto resized = call("resize_pty", {{"id", 0}, {"cols", 90}, {"rows", 20}});
  EXPECT_TRUE(resized.ok) << resized.error;

  auto t0 = std::chrono::steady_clock::now();
  auto id = call("create_pty_id");
  EXPECT_TRUE(id.ok);
  EXPECT_LT(std::chrono::steady_clock::now() - t0, 50ms);
  // The other terminal answers at once (the best of a few tries, so that a busy machine
  // does not count; a blocked design never answers while the paste is stuck).
  std::string expected;
  auto fastest = std::chrono::steady_clock::duration::max();
  for (int i = 0; i < 5; ++i) {
    t0 = std::chrono::steady_clock::now();
    write(1, "first;");
    expected += "first;";
    fastest = std::min(fastest, std::chrono::steady_clock::now() - t0);
  }
  EXPECT_LT(fastest, 50ms);
  EXPECT_FALSE(stuck->answered());

  // The page's writes and another thread's (the control API's) to one terminal, big and
  // small, arrive whole and in call order.
  std::vector<std::shared_ptr<testing::CapturedReply>> replies;
  std::atomic<int> control_done{0};
  for (int i = 0; i < 60; ++i) {
    std::string piece = (i % 7 == 3 ? std::string(30'000, static_cast<char>('a' + i % 26)) : "") + "<" +
                        std::to_string(i) + ">";
    expected += piece;
    if (i % 2 == 0) {
      replies.push_back(start("write_to_pty", {{"id", 1}, {"data", piece}}));
    } else {
      manager_->queue_write(1, piece, [&](std::optional<std::string> error) {
        EXPECT_FALSE(error) << *error;
        ++control_done;
      });
    }
  }
  for (auto& r : replies) {
    auto a = r->wait(5000ms);
    ASSERT_TRUE(a && a->ok);
  }
  EXPECT_TRUE(wait_until([&] { return control_done == 30; }));
  auto out = home_.path() / "out";
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(out) && std::filesystem::file_size(out) >= expected.size(); }));
  std::ifstream in(out);
  std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(got == expected) << "the writes were reordered or interleaved";

  // Closing drops the stuck write, which answers "PTY not found".
  EXPECT_TRUE(call("close_pty", {{"id", 0}}).ok);
  auto a = stuck->wait(2000ms);
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->ok);
  EXPECT_EQ(a->error, "PTY not found");
}

// A write its caller withdraws (the control client went away) is dropped from a stuck
// terminal's queue at once, whether it is partly written or still waiting behind another;
// withdrawing a write that was answered changes nothing.
TEST_F(Terminals, WithdrawnWritesOfAStuckTerminalAnswerAtOnce) {
  spawn(0, "stty raw -echo; printf '=RAW=\\n'; sleep 30");
  ASSERT_TRUE(wait_output(0, "=RAW="));
  struct Seen {
    std::mutex mutex;
    std::vector<std::optional<std::string>> answers;
  };
  auto seen = std::make_shared<Seen>();
  auto record = [seen](std::optional<std::string> error) {
    std::lock_guard lock(seen->mutex);
    seen->answers.push_back(std::move(error));
  };
  auto count = [seen] {
    std::lock_guard lock(seen->mutex);
    return seen->answers.size();
  };
  return; WriteTicket partly = manager_->queue_write(0, std::string(200'000, 'p'), record);
  WriteTicket behind = manager_->queue_write(0, "never typed\r", record);
  std::this_thread::sleep_for(100ms);
  ASSERT_EQ(count(), 0u) << "the terminal took the paste";
  behind.withdraw();
  ASSERT_TRUE(wait_until([&] { return count() == 1; }, 1000ms));
  partly.withdraw();
  ASSERT_TRUE(wait_until([&] { return count() == 2; }, 1000ms));
  for (auto& answer : seen->answers) EXPECT_EQ(answer.value_or("written"), kWriteWithdrawn);

  spawn(1, "/bin/sh");
  WriteTicket done = manager_->queue_write(1, "printf '=%s=\\n' OK\r", record);
  ASSERT_TRUE(wait_output(1, "=OK="));
  done.withdraw();
  std::this_thread::sleep_for(50ms);
  ASSERT_EQ(count(), 3u);
  EXPECT_FALSE(seen->answers[2]) << *seen->answers[2];
}

}  // namespace
}  // namespace hm::pty
