// A process killed with SIGKILL at random moments while it saves large documents must
// leave the old or the new document, complete and parseable, every time.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <thread>

#include "atomic_file/atomic_file.h"

namespace fs = std::filesystem;

namespace {

// A ~1 MiB document whose every byte depends on its version, so a mix of two versions
// or a cut-off document cannot pass for a whole one.
std::string document(int version) {
  nlohmann::json doc;
  doc["version"] = version;
  doc["presets"] = nlohmann::json::array();
  for (int i = 0; i < 8000; ++i)
    doc["presets"].push_back({{"label", "preset " + std::to_string(version) + "/" + std::to_string(i)},
                              {"command", std::string(96, static_cast<char>('a' + version % 26))}});
  return doc.dump(2);
}

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CrashLoop, KilledSaverAlwaysLeavesAWholeDocument) {
  char tmpl[] = "/tmp/hm-crash-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  const fs::path config = dir / "config.json";
  const std::string docs[2] = {document(1), document(2)};

  // How long one save takes here, so the kills spread over whole saves even on a busy machine.
  const auto t0 = std::chrono::steady_clock::now();
  hm::atomic_file::write_file(config, docs[0]);
  const auto save_us = std::max<long>(
      1000, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());

  std::mt19937 rng(std::random_device{}());
  int completed_before_kill = 0;
  for (int round = 0; round < 30; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Saves the two documents in turn until killed, reporting each finished save.
      ::close(pipe_fds[0]);
      for (int v = 1;; ++v) {
        hm::atomic_file::write_file(config, docs[v % 2]);
        (void)!::write(pipe_fds[1], "s", 1);
      }
    }
    ::close(pipe_fds[1]);
    // Let 0 to 2 saves finish, then kill at a random moment of a following one.
    const int wait_for = std::uniform_int_distribution<int>(0, 2)(rng);
    char byte;
    for (int i = 0; i < wait_for; ++i) ASSERT_EQ(::read(pipe_fds[0], &byte, 1), 1);
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<long>(0, save_us)(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    ::close(pipe_fds[0]);
    completed_before_kill += wait_for;

    const std::string text = read(config);
    ASSERT_TRUE(text == docs[0] || text == docs[1])
        << "round " << round << ": " << text.size() << " bytes, expected " << docs[0].size();
    ASSERT_FALSE(nlohmann::json::parse(text, nullptr, false).is_discarded());
  }
  // Leftover temporary files of killed saves never look like documents.
  for (auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "config.json") continue;
    EXPECT_TRUE(hm::atomic_file::is_temporary_name(name)) << name;
    EXPECT_NE(e.path().extension(), ".json") << name;
  }
  EXPECT_GT(completed_before_kill, 0);
  fs::remove_all(dir);
}

}  // namespace
