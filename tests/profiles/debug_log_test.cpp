/*
 * Checks the text of a debug log entry and where it goes: to a stream chosen by level and to
 * debug.log under the base folder. format_debug_log_entry is tested alone with fixed times, while
 * debug_log is run with both streams captured and its file read back.
 */
#include "profiles/debug_log.h"

#include <ctime>
#include <regex>

#include "temp_home.h"

namespace fs = std::filesystem;
using namespace hm::profiles;
using testing::internal::CaptureStderr;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStderr;
using testing::internal::GetCapturedStdout;

namespace {

using DebugLog = TempHome;

TEST(DebugLogEntry, Format) {
  EXPECT_EQ(format_debug_log_entry(1700000000, "error", "config", "Failed", std::nullopt),
            "[1700000000:harrowmint:error:config] Failed");
  EXPECT_EQ(format_debug_log_entry(5, "debug", "ui", "m", std::string("{\"a\":1}")),
            "[5:harrowmint:debug:ui] m | {\"a\":1}");
  // An empty payload counts as none, so no " | " is added.
  EXPECT_EQ(format_debug_log_entry(5, "debug", "ui", "m", std::string()), "[5:harrowmint:debug:ui] m");
  EXPECT_EQ(format_debug_log_entry(0, "", "", "two\nlines", std::nullopt), "[0:harrowmint::] two\nlines");
}

TEST_F(DebugLog, AppendsAndEchoesByLevel) {
  struct Case {
    const char* level;
    std::optional<std::string> payload;
    bool to_stderr;
    const char* tail;
  } cases[] = {
      {"error", std::nullopt, true, ":harrowmint:error:config] Failed\n"},
      {"warn", std::string("{\"a\":1}"), true, ":harrowmint:warn:config] Failed | {\"a\":1}\n"},
      {"Warn", std::string(), false, ":harrowmint:Warn:config] Failed\n"},
      {"info", std::nullopt, false, ":harrowmint:info:config] Failed\n"},
  };
  std::string expected_file;
  for (const auto& c : cases) {
    CaptureStdout();
    CaptureStderr();
    debug_log(c.level, "config", "Failed", c.payload);
    const std::string out = GetCapturedStdout();
    const std::string err = GetCapturedStderr();
    const std::string& echoed = c.to_stderr ? err : out;
    EXPECT_TRUE((c.to_stderr ? out : err).empty()) << c.level;
    const std::string tail = c.tail;
    // Fatal, because the subtraction below would wrap around if the echo were shorter than the
    // tail.
    ASSERT_GT(echoed.size(), tail.size()) << c.level;
    EXPECT_EQ(echoed.substr(echoed.size() - tail.size()), tail) << c.level;
    // Cutting off the tail leaves something like "[1700000000"; substr(1) then drops the bracket,
    // and the seconds may differ from now by at most 5.
    const std::string head = echoed.substr(0, echoed.size() - tail.size());
    ASSERT_TRUE(std::regex_match(head, std::regex("\\[[0-9]+"))) << head;
    EXPECT_NEAR(std::stod(head.substr(1)), static_cast<double>(std::time(nullptr)), 5.0);
    // The file must hold the echoed lines in call order, whichever stream each one went to.
    expected_file += echoed;
  }
  EXPECT_EQ(read(base / "logs" / "debug.log"), expected_file);
  EXPECT_EQ(mode_of(base / "logs"), 0700u);
  EXPECT_EQ(mode_of(base / "logs" / "debug.log"), 0600u);
}

TEST_F(DebugLog, FileFailureOnlyWarnsOnStderr) {
  // A regular file in the folder's place makes creating it fail; the entry must still reach
  // stdout.
  put(base / "logs", "a file where the folder should be");
  CaptureStdout();
  CaptureStderr();
  debug_log("info", "x", "hello", std::nullopt);
  const std::string out = GetCapturedStdout();
  const std::string err = GetCapturedStderr();
  EXPECT_NE(out.find(":harrowmint:info:x] hello\n"), std::string::npos);
  EXPECT_EQ(err, "[harrowmint:warn:logging] Failed to append debug log file | File exists\n");
  EXPECT_EQ(debug_log_path(), base / "logs" / "debug.log");
}

}  // namespace
