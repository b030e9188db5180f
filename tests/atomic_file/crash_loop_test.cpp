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
  hm::atomic_file::write_file(config, document(0));

  std::mt19937 rng(std::random_device{}());
  std::uniform_int_distribution<int> delay_us(0, 40000);
  int last_seen = 0;
  int rounds_with_progress = 0;
  for (int round = 0; round < 30; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Saves the next versions, one after the other, until it is killed.
      for (int v = last_seen + 1;; ++v) hm::atomic_file::write_file(config, document(v));
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));

    const std::string text = read(config);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << "round " << round << ": " << text.size() << " bytes";
    const int version = parsed["version"].get<int>();
    ASSERT_GE(version, last_seen);
    ASSERT_EQ(text, document(version)) << "round " << round;
    if (version > last_seen) ++rounds_with_progress;
    last_seen = version;
  }
  // Leftover temporary files of killed saves never look like documents.
  for (auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name == "config.json") continue;
    EXPECT_TRUE(hm::atomic_file::is_temporary_name(name)) << name;
    EXPECT_NE(e.path().extension(), ".json") << name;
  }
  EXPECT_GT(rounds_with_progress, 0);  // the kills did land among real saves
  fs::remove_all(dir);
}

}  // namespace
