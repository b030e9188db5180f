// The typing and reading routes against real shells on real PTYs: send (raw and slow-typed),
// key, run with its three endings, read, presets, and every refusal answering before anything
// reaches the terminal.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <future>

#include "test_support.h"

namespace hm::headless::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Makes missing parent folders and replaces existing content. The unnamed stream closes at the end
// of its statement, so the text is written out before the function returns.
void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

long ms_since(Clock::time_point t0) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
}

// Helpers shared by the tests below. They read the session's stored output directly and send
// requests over HTTP, so a test can compare what the API answers with what the terminal did.
class TerminalRoutes : public HeadlessTest {
 protected:
  // A terminal without a record also gives an empty string, so a wait on it runs into its limit
  // instead of crashing.
  std::string output(uint32_t pty) { return host->control_state()->session.output(pty).value_or(""); }
  // Searches the whole stored output, the echo of typed commands included. Tests therefore type an
  // expression such as $((40+2)) and look for the result, 42, which the echo does not hold.
  bool wait_output(uint32_t pty, const std::string& needle, std::chrono::milliseconds limit = 10s) {
    return wait_until([&] { return output(pty).find(needle) != std::string::npos; }, limit);
  }
  // A tab whose shell has printed its first prompt (or anything at all).
  StandInTab ready_tab(const std::string& name, const std::string& shell = "/bin/bash") {
    // Waiting for first output keeps a test from typing before the shell is up. The check does not
    // stop the test, so the tab is returned even when it fails.
    auto tab = host->main_window().create_tab(name, shell);
    EXPECT_TRUE(wait_until([&] { return !output(tab.pty_id).empty(); })) << "no output in " << name;
    return tab;
  }
  // Parses into ordered_json because keys() compares the order of the fields. After a bad status
  // it parses "{}" instead, so the failure is reported and not hidden by a parse exception.
  nlohmann::ordered_json post_ok(const std::string& target, const std::string& body) {
    auto res = api_post(target, body);
    EXPECT_EQ(res.status, 200) << target << " " << body << " -> " << res.body;
    EXPECT_EQ(res.header("Content-Type"), "application/json");
    return nlohmann::ordered_json::parse(res.status == 200 ? res.body : "{}");
  }
  // Lists the names in the order the server sent them; plain json would sort them and lose that
  // order.
  static std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
  }
  // Returns just the props, in order of arrival, so an index matches the order of the requests
  // that caused them.
  std::vector<nlohmann::json> telemetry_named(const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const auto& e : host->main_window().telemetry())
      if (e["name"] == name) out.push_back(e["props"]);
    return out;
  }
};

TEST_F(TerminalRoutes, SendRawAndSlowTypedReachTheShell) {
  auto tab = ready_tab("work");
  // The raw string needs its own delimiter, as the text contains )" and would end early. The
  // unknown member must be ignored, not refused.
  auto sent = post_ok("/v1/tabs/work/send", R"~({"text":"echo raw-$((40+2))","enter":true,"unknown":{"deep":[1]}})~");
  EXPECT_EQ(keys(sent), (std::vector<std::string>{"ok", "tab", "detail", "delivery", "bytesSent"}));
  EXPECT_EQ(sent["ok"], true);
  EXPECT_EQ(sent["detail"], "Sent payload to terminal.");
  EXPECT_EQ(sent["delivery"], "raw");
  // "echo raw-$((40+2))" is 18 bytes, and enter adds one carriage return.
  EXPECT_EQ(sent["bytesSent"], 19);
  EXPECT_EQ(sent["tab"]["lastInput"], "echo raw-$((40+2))\r");  // the answer shows the new input
  EXPECT_EQ(sent["tab"]["ptyId"], tab.pty_id);
  EXPECT_TRUE(wait_output(tab.pty_id, "raw-42"));

  // Slow typing: one byte per write, 100 ms apart, no pause after the last byte.
  auto t0 = Clock::now();
  // "echo ab" and the carriage return make 8 bytes with 7 gaps, so 700 ms is the least it can
  // take.
  auto slow = post_ok("/v1/tabs/work/send", R"({"text":"echo ab","enter":true,"delivery":"slow-typed","delayMs":100})");
  const long took = ms_since(t0);
  EXPECT_GE(took, 7 * 100) << "8 bytes take at least 7 delays";
  EXPECT_LT(took, 8 * 100 + 1500) << "no wait after the last byte (with room for a slow machine)";
  EXPECT_EQ(slow["delivery"], "slow-typed");
  EXPECT_EQ(slow["bytesSent"], 8);
  // In the echoed command "ab" follows a space; requiring a carriage return before it and a line
  // end after it picks out the printed result.
  EXPECT_TRUE(wait_output(tab.pty_id, "\rab\r\n")) << nlohmann::json(output(tab.pty_id)).dump();  // echo's output

  // Bytes that are not UTF-8 are written unchanged; the last input shows U+FFFD. An empty
  // text writes nothing.
  auto binary = post_ok("/v1/tabs/work/send", R"({"payloadBase64":"/z8="})");
  EXPECT_EQ(binary["bytesSent"], 2);
  EXPECT_EQ(binary["tab"]["lastInput"], "\xEF\xBF\xBD?");
  // An empty text is still a payload source, and a null delayMs counts as left out.
  auto empty = post_ok("/v1/tabs/work/send", R"({"text":"","delayMs":null})");
  EXPECT_EQ(empty["bytesSent"], 0);
  // With an empty text, enter alone makes up the single byte.
  EXPECT_EQ(post_ok("/v1/tabs/work/send", R"({"text":"","enter":true})")["bytesSent"], 1);

  host->main_window().drain();
  // Five sends so far; those with empty text are counted as well.
  ASSERT_TRUE(wait_until([&] { return telemetry_named("control_cli_send").size() == 5; }));
  EXPECT_EQ(telemetry_named("control_cli_send")[0],
            (nlohmann::json{{"surface", "control-cli"}, {"delivery", "raw"}, {"payloadSource", "text"}, {"bytesSent", 19}}));
  EXPECT_EQ(telemetry_named("control_cli_send")[2]["payloadSource"], "base64");
}

TEST_F(TerminalRoutes, KeyCtrlCEndsASleepAndKeysAreOneByte) {
  auto tab = ready_tab("keys");
  post_ok("/v1/tabs/keys/send", R"~({"text":"sleep 100; echo slept-$((1+1))","enter":true})~");
  // The echo shows that the line has reached the terminal before the key is sent.
  ASSERT_TRUE(wait_output(tab.pty_id, "sleep 100"));
  std::this_thread::sleep_for(200ms);  // the sleep is running
  // The name is matched without its outer spaces and without regard to case, while the detail
  // quotes it exactly as given.
  auto key = post_ok("/v1/tabs/keys/key", R"({"key":" Ctrl+C "})");
  EXPECT_EQ(keys(key), (std::vector<std::string>{"ok", "tab", "detail"}));
  EXPECT_EQ(key["detail"], "Sent key ' Ctrl+C '.");
  EXPECT_EQ(key["tab"]["lastInput"], "\x03");
  // The shell answers again at once, and the interrupted list never printed.
  auto after = post_ok("/v1/tabs/keys/run", R"~({"text":"echo after-$((1+2))","waitForText":"after-3","maxWaitMs":5000})~");
  EXPECT_EQ(after["completionReason"], "matched-text");
  // The sleep would hold the shell for 100 seconds, so a quick answer proves that the key ended
  // it.
  EXPECT_LT(after["elapsedMs"].get<int>(), 3000);
  // Looks for the computed "slept-2", because the echoed line already holds "slept-$((1+1))".
  EXPECT_EQ(output(tab.pty_id).find("slept-2"), std::string::npos);

  // A body given as an array is read member by member.
  EXPECT_EQ(post_ok("/v1/tabs/keys/key", R"(["enter"])")["detail"], "Sent key 'enter'.");
  for (const auto& [name, byte] : std::vector<std::pair<std::string, std::string>>{
           {"^Z", "\x1A"}, {"Return", "\r"}, {"tab", "\t"}, {"ESCAPE", "\x1B"}, {"^d", "\x04"}}) {
    auto res = post_ok("/v1/tabs/keys/key", nlohmann::json{{"key", name}}.dump());
    EXPECT_EQ(res["tab"]["lastInput"], byte) << name;
  }
  host->main_window().drain();
  // One Ctrl+C, one key from the array body and five from the table; the run in between has an
  // event name of its own.
  ASSERT_TRUE(wait_until([&] { return telemetry_named("control_cli_key").size() == 7; }));
  // The event does not say which key was sent.
  EXPECT_EQ(telemetry_named("control_cli_key")[0], (nlohmann::json{{"surface", "control-cli"}}));
}

// Uses one tab for each ending, so the three runs can overlap without typing into the same
// terminal.
TEST_F(TerminalRoutes, RunEndsOnTheMatchedTextOnQuietAndOnTimeout) {
  ready_tab("match");
  ready_tab("quiet");
  ready_tab("slow");
  struct Timed {
    nlohmann::ordered_json body;
    long took;
  };
  auto run = [&](std::string target, std::string body) {
    // launch::async starts the request at once; a deferred one would wait for get() and the runs
    // would follow one another. Target and body are captured by value because the thread outlives
    // the lambda's arguments.
    return std::async(std::launch::async, [this, target, body] {
      auto t0 = Clock::now();
      auto res = api_post(target, body);
      return Timed{nlohmann::ordered_json::parse(res.body), ms_since(t0)};
    });
  };
  // The three wait at the same time.
  auto matched_f = run("/v1/tabs/match/run",
                       R"~({"text":"sleep 1; echo M-$((6*7))\n\n","waitForText":"M-42","quietMs":5000})~");
  auto quiet_f = run("/v1/tabs/quiet/run", R"({"text":"pwd"})");
  // A limit of 1 second against a sleep of 3 makes the time run out while the command is still
  // busy.
  auto timeout_f = run("/v1/tabs/slow/run", R"({"text":"sleep 3","maxWaitMs":1000,"chars":0})");
  auto matched = matched_f.get(), quiet = quiet_f.get(), timeout = timeout_f.get();

  // The echoed command line alone holds "M-$((6*7))", never the wanted text: only the
  // computed output ends the wait, after the sleep and long before the quiet window.
  EXPECT_EQ(matched.body["completionReason"], "matched-text") << matched.body.dump();
  EXPECT_GE(matched.took, 1000);
  // Below quietMs, so the end cannot have come from the quiet window.
  EXPECT_LT(matched.took, 5000);
  // elapsedMs is the server's own measure, so it may fall slightly short of the client's time.
  EXPECT_GE(matched.body["elapsedMs"].get<long>(), 900);
  EXPECT_EQ(matched.body["matchedText"], "M-42");
  // "sleep 1; echo M-$((6*7))" is 24 bytes. Both line feeds are taken off and one carriage return
  // makes 25.
  EXPECT_EQ(matched.body["bytesSent"], 25) << "trailing line feeds dropped, one carriage return added";
  EXPECT_EQ(matched.body["tab"]["lastInput"], "sleep 1; echo M-$((6*7))\r");
  EXPECT_NE(matched.body["text"].get<std::string>().find("M-42"), std::string::npos);
  EXPECT_EQ(keys(matched.body), (std::vector<std::string>{"ok", "tab", "detail", "delivery", "bytesSent", "text", "chars",
                                                          "elapsedMs", "timedOut", "stable", "completionReason",
                                                          "matchedText"}));

  EXPECT_EQ(quiet.body["completionReason"], "quiet") << quiet.body.dump();
  EXPECT_EQ(quiet.body["stable"], true);
  EXPECT_EQ(quiet.body["timedOut"], false);
  EXPECT_TRUE(quiet.body["matchedText"].is_null());
  EXPECT_EQ(quiet.body["detail"], "Ran payload on tab 'quiet'.");
  EXPECT_EQ(quiet.body["delivery"], "raw");
  EXPECT_EQ(quiet.body["bytesSent"], 4);
  // The value reported when the request names no chars.
  EXPECT_EQ(quiet.body["chars"], 12000);
  // The tab was opened without a cwd, so this also shows that its shell starts in the home folder.
  EXPECT_NE(quiet.body["text"].get<std::string>().find(home.path.string()), std::string::npos);
  EXPECT_GE(quiet.took, 1200);
  EXPECT_LT(quiet.took, 4000);

  EXPECT_EQ(timeout.body["completionReason"], "timeout") << timeout.body.dump();
  EXPECT_EQ(timeout.body["timedOut"], true);
  EXPECT_EQ(timeout.body["stable"], false);
  // A request for 0 characters is raised to 1, which in UTF-8 takes at most 4 bytes.
  EXPECT_EQ(timeout.body["chars"], 1);
  EXPECT_LE(timeout.body["text"].get<std::string>().size(), 4u);
  EXPECT_GE(timeout.took, 1000);
  EXPECT_LT(timeout.took, 2500) << "about one interval after maxWaitMs";

  host->main_window().drain();
  ASSERT_TRUE(wait_until([&] { return telemetry_named("control_cli_run").size() == 3; }));
  for (const auto& props : telemetry_named("control_cli_run")) {
    // The runs overlap, so their events have no fixed order; the wanted one is found by its reason
    // and not by index.
    if (props["completionReason"] != "matched-text") continue;
    EXPECT_EQ(props, (nlohmann::json{{"surface", "control-cli"}, {"timedOut", false}, {"completionReason", "matched-text"},
                                     {"waitForText", true}, {"delivery", "raw"}, {"payloadSource", "text"},
                                     {"bytesSent", 25}}));
  }
}

// The shell ended but the window still lists its tab (its next sync makes the record again):
// typing into it answers that there is no terminal, not the terminal's I/O error.
TEST_F(TerminalRoutes, TypingIntoATabWhoseShellEndedAnswersPtyNotFound) {
  auto tab = ready_tab("ended");
  post_ok("/v1/tabs/ended/send", R"({"text":"exit","enter":true})");
  // The record has to be gone first, or the sync below would find the old one and prove nothing.
  ASSERT_TRUE(wait_until([&] { return !host->control_state()->session.summary(tab.pty_id); }));
  host->main_window().sync();
  // With the record back, the selector finds the tab again. The requests therefore get past the
  // lookup and fail at the terminal, which gives 500 and not the 400 of an unknown tab.
  ASSERT_TRUE(host->control_state()->session.summary(tab.pty_id));
  // Covers every way of typing: a key, a raw send, a slow-typed send and a run.
  for (const auto& [route, body] : std::vector<std::pair<std::string, std::string>>{
           {"key", R"({"key":"ctrl+c"})"}, {"send", R"({"text":"ls","enter":true})"}, {"send", R"({"text":"ab","delivery":"slow-typed","delayMs":1})"},
           {"run", R"({"text":"ls","maxWaitMs":500})"}}) {
    auto res = api_post("/v1/tabs/ended/" + route, body);
    EXPECT_EQ(res.status, 500) << route << " " << body;
    EXPECT_EQ(res.body, R"({"error":"PTY not found"})") << route << " " << body;
  }
}

TEST_F(TerminalRoutes, ARunWhoseTabClosesAnswersWithTheSelectorsMessage) {
  auto tab = ready_tab("doomed");
  auto res = std::async(std::launch::async, [&] { return api_post("/v1/tabs/doomed/run", R"({"text":"sleep 5","maxWaitMs":8000})"); });
  // Makes sure that the run has typed its command before the tab goes; otherwise the request might
  // meet a tab already closed and never start to wait.
  ASSERT_TRUE(wait_output(tab.pty_id, "sleep 5"));
  host->main_window().close_tab(tab.tab_id);
  auto answer = res.get();
  // The tab is gone from the records, so the answer is that of a failed selector, quoting the
  // selector as given, and not the "PTY not found" of a tab still listed.
  EXPECT_EQ(answer.status, 400);
  EXPECT_EQ(answer.body, R"({"error":"Tab 'doomed' was not found. Try the tabs command to see available selectors."})");
}

TEST_F(TerminalRoutes, ReadByLinesFromTheTopAndByCharsFromTheBottom) {
  // The shell argument is a whole command line here. Turning onlcr off keeps the terminal from
  // writing "\r\n" for each line feed, so the text compares exactly, and the final sleep keeps the
  // terminal open without a prompt.
  auto tab = host->main_window().create_tab("printed", "stty -onlcr; printf 'one\\ntwo\\nthree\\nfour'; exec sleep 30");
  ASSERT_TRUE(wait_output(tab.pty_id, "four"));
  auto text = [&](const std::string& query) {
    auto res = api_get("/v1/tabs/printed/read" + query);
    EXPECT_EQ(res.status, 200) << query << " " << res.body;
    return nlohmann::json::parse(res.body)["text"].get<std::string>();
  };
  EXPECT_EQ(text(""), "one\ntwo\nthree\nfour");
  EXPECT_EQ(text("?lines=2&from=top"), "one\ntwo");
  // Without "from" the count starts at the bottom.
  EXPECT_EQ(text("?lines=2"), "three\nfour");
  // Line feeds count as characters: e, the line feed and "four" make 6.
  EXPECT_EQ(text("?chars=6"), "e\nfour");
  // The same count from the other end; "Top" shows that case does not matter here.
  EXPECT_EQ(text("?chars=6&from=Top"), "one\ntw");
  auto both = api_get("/v1/tabs/printed/read?chars=100&lines=5");
  EXPECT_EQ(both.status, 400);
  EXPECT_EQ(both.body, R"({"error":"Choose either chars or lines, not both."})");
}

// Fills a terminal that nobody reads until the write blocks, then checks that the server still
// answers others and that closing the tab releases the blocked request.
TEST_F(TerminalRoutes, ASendIntoAStuckTerminalHoldsUpOnlyItselfAndEndsWhenTheTabCloses) {
  // The shell names its terminal, then never reads it.
  auto stuck = host->main_window().create_tab("stuck", "stty raw -echo; printf '=RAW=%s=END=' \"$(tty)\"; exec sleep 30");
  // The shell puts its terminal's path between the two marks, so the closing mark shows that the
  // whole path has arrived.
  ASSERT_TRUE(wait_output(stuck.pty_id, "=END="));
  const std::string printed = output(stuck.pty_id);
  // Skips the 5 characters of "=RAW=". From "=RAW=/dev/pts/3=END=" the cut runs from 5 to 15 and
  // gives "/dev/pts/3".
  const auto from = printed.find("=RAW=") + 5;
  const std::string tty = printed.substr(from, printed.find("=END=", from) - from);
  // The terminal's input queue, as the shell's side sees it: not empty once the write has begun.
  const int queue = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // O_NOCTTY keeps the test from taking this terminal as its controlling one, and O_NONBLOCK keeps
  // the open from waiting.
  ASSERT_GE(queue, 0) << tty;
  // TIOCINQ reports the unread bytes without taking them, so looking does not make room for the
  // writer. A failed call gives -1, which passes for neither an empty nor a filled queue.
  auto queued = [&] {
    int n = 0;
    return ::ioctl(queue, TIOCINQ, &n) == 0 ? n : -1;
  };
  ASSERT_EQ(queued(), 0);
  auto big = std::async(std::launch::async, [&] {
    // A million bytes are far more than a terminal's input queue holds, so the write cannot finish
    // while nothing reads.
    return api_post("/v1/tabs/stuck/send", nlohmann::json{{"text", std::string(1'000'000, 'p')}}.dump());
  });
  EXPECT_TRUE(wait_until([&] { return queued() > 0; }, 60s)) << "the write reaches the terminal";
  ::close(queue);
  // A wait of 0 ms just asks whether the request has ended; timeout means that it is still
  // pending.
  EXPECT_EQ(big.wait_for(0ms), std::future_status::timeout) << "the terminal reads nothing, the write waits";
  // Meanwhile the server answers other requests at once.
  for (int i = 0; i < 3; ++i) {
    auto t0 = Clock::now();
    EXPECT_EQ(api_get("/v1/status").status, 200);
    EXPECT_LT(ms_since(t0), 1000);
  }
  host->main_window().close_tab(stuck.tab_id);
  // The wait is bounded, so a close that failed to free the writer is reported here before get()
  // could block on it.
  ASSERT_EQ(big.wait_for(5s), std::future_status::ready);
  auto answer = big.get();
  EXPECT_EQ(answer.status, 500);
  EXPECT_EQ(answer.body, R"({"error":"PTY not found"})");
}

TEST_F(TerminalRoutes, PresetsRunInTheTabAsTheButtonWould) {
  auto tab = ready_tab("presets");
  const auto marker = home.path / "preset-ran";
  // Written while the host is already running, so the presets have to be picked up from the file
  // afterwards.
  write_file(host->base_dir() / "profiles" / "default" / "config.json",
             nlohmann::json{{"presets",
                             {{{"label", "Build"}, {"command", "touch '" + marker.string() + "'"}, {"sendEnter", true}},
                              {{"label", "typed"}, {"command", "echo typed-only"}}}}}
                 .dump());
  auto before = api_json("/v1/tabs/presets/read?chars=0")["tab"];
  // The label matches without spaces and case, and the detail answers with the stored spelling. A
  // null tab means the active one, here the sole tab.
  auto ran = post_ok("/v1/presets/run", R"({"label":" build ","tab":null})");
  EXPECT_EQ(ran["detail"], "Ran preset 'Build'");
  EXPECT_EQ(keys(ran), (std::vector<std::string>{"ok", "tab", "detail"}));
  EXPECT_EQ(ran["tab"]["lastInput"], before["lastInput"]) << "the summary is of the record from before the write";
  // The file can appear only if the command was typed and Enter sent as well.
  EXPECT_TRUE(wait_until([&] { return std::filesystem::exists(marker); }));
  EXPECT_EQ(api_json("/v1/tabs/presets/read?chars=0")["tab"]["lastInput"], "touch '" + marker.string() + "'\r");

  // Without sendEnter the command is typed and waits for Enter.
  post_ok("/v1/presets/run", R"({"label":"TYPED","tab":"presets"})");
  // The label matches in another case too, and the last input ends without a carriage return, so
  // nothing was run.
  EXPECT_EQ(api_json("/v1/tabs/presets/read?chars=0")["tab"]["lastInput"], "echo typed-only");
  host->main_window().drain();
  ASSERT_TRUE(wait_until([&] { return telemetry_named("control_cli_preset_run").size() == 2; }));
  EXPECT_EQ(telemetry_named("control_cli_preset_run")[0], (nlohmann::json{{"surface", "control-cli"}, {"presetKind", "preset"}}));
}

// Gives most requests a command that would create a numbered file if it were typed, so a refusal
// that comes too late leaves evidence on disk.
TEST_F(TerminalRoutes, EveryRefusalAnswersBeforeAnythingIsWritten) {
  auto tab = ready_tab("target");
  host->main_window().create_tab("other", "/bin/sh");
  // Creating "other" made that tab active. Presets without a tab go to the active one, so it is
  // set back to the tab being watched.
  host->main_window().activate(tab.tab_id);
  const auto markers = home.path / "markers";
  std::filesystem::create_directories(markers);
  int n = 0;
  // A payload that would leave a trace: a command that creates a marker file.
  auto touch = [&] { return "touch '" + (markers / std::to_string(++n)).string() + "'"; };
  // Turns 3 bytes into 4 symbols and pads a short last group. A single "A" (65) gives 16 and 16,
  // both 'Q', then two pads: "QQ==".
  auto b64 = [](const std::string& s) {
    static const char* a = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < s.size(); i += 3) {
      uint32_t v = static_cast<unsigned char>(s[i]) << 16;
      if (i + 1 < s.size()) v |= static_cast<unsigned char>(s[i + 1]) << 8;
      if (i + 2 < s.size()) v |= static_cast<unsigned char>(s[i + 2]);
      out += a[(v >> 18) & 63];
      out += a[(v >> 12) & 63];
      out += i + 1 < s.size() ? a[(v >> 6) & 63] : '=';
      out += i + 2 < s.size() ? a[v & 63] : '=';
    }
    return out;
  };
  // "Deploy" and "deploy" stand in different lists but differ in case alone, which makes the label
  // ambiguous. "Solo" is unique, so its refusals come from the token or the tab.
  write_file(host->base_dir() / "profiles" / "default" / "config.json",
             nlohmann::json{{"presets", {{{"label", "Deploy"}, {"command", touch()}, {"sendEnter", true}},
                                         {{"label", "Solo"}, {"command", touch()}, {"sendEnter", true}}}},
                            {"sshPresets", {{{"label", "deploy"}, {"command", touch()}, {"sendEnter", true}}}}}
                 .dump());

  const std::string not_found = "Tab 'nope' was not found. Try the tabs command to see available selectors.";
  struct Case {
    std::string target;
    nlohmann::json body;
    int status;
    std::string error;  // the JSON error, or the start of a plain-text refusal
    // False sends a wrong token, not a missing one.
    bool token = true;
  };
  // Some rows hold two faults and so fix the order of the checks. A send to "nope" with delivery
  // "Raw" reports the tab, so the tab is looked up before the delivery; a run on "nope" with
  // quietMs 0 reports quietMs, so there the timings come first. The cut at 20 symbols ends on a
  // full group of four, which puts the first bad symbol at offset 20.
  std::vector<Case> cases = {
      {"/v1/tabs/target/send", {{"text", touch()}, {"enter", true}}, 401, "Missing or invalid control API token.", false},
      {"/v1/tabs/nope/send", {{"text", touch()}, {"enter", true}}, 400, not_found},
      {"/v1/tabs/nope/send", {{"text", touch()}, {"enter", true}, {"delivery", "Raw"}}, 400, not_found},
      {"/v1/tabs/target/send", {{"text", touch()}, {"enter", true}, {"delivery", "Raw"}}, 400,
       "delivery must be one of: raw, slow-typed. Received 'Raw'."},
      {"/v1/tabs/target/send", {{"text", touch()}, {"enter", true}, {"delayMs", 0}}, 400, "delayMs must be greater than 0."},
      {"/v1/tabs/target/send", {{"text", touch()}, {"payloadBase64", b64(touch())}, {"enter", true}}, 400,
       "Provide exactly one payload source: text or payloadBase64."},
      {"/v1/tabs/target/send", {{"enter", true}}, 400, "Provide exactly one payload source: text or payloadBase64."},
      {"/v1/tabs/target/send", {{"payloadBase64", b64(touch() + "\r").substr(0, 20) + "!!!!"}, {"enter", true}}, 400,
       "payloadBase64 must be valid base64: Invalid symbol 33, offset 20."},
      {"/v1/tabs/target/send", {{"payloadBase64", "QQ"}, {"enter", true}}, 400, "payloadBase64 must be valid base64: Invalid padding"},
      {"/v1/tabs/target/send", {{"payloadBase64", "QUJDR"}, {"enter", true}}, 400,
       "payloadBase64 must be valid base64: Invalid input length: 5"},
      {"/v1/tabs/target/send", {{"payloadBase64", "QR=="}, {"enter", true}}, 400,
       "payloadBase64 must be valid base64: Invalid last symbol 82, offset 1."},
      {"/v1/tabs/target/send", {{"text", touch()}, {"enter", nullptr}}, 422, "Failed to deserialize the JSON body into the target type: "},
      {"/v1/tabs/target/run", {{"text", touch()}}, 401, "Missing or invalid control API token.", false},
      {"/v1/tabs/nope/run", {{"text", touch()}, {"quietMs", 0}}, 400, "quietMs must be greater than 0."},
      {"/v1/tabs/target/run", {{"text", touch()}, {"maxWaitMs", 0}}, 400, "maxWaitMs must be greater than 0."},
      {"/v1/tabs/target/run", {{"text", touch()}, {"intervalMs", 0}}, 400, "intervalMs must be greater than 0."},
      {"/v1/tabs/target/run", {{"text", touch()}, {"delivery", "slow"}}, 400, "delivery must be one of: raw, slow-typed. Received 'slow'."},
      {"/v1/tabs/target/run", {{"text", touch()}, {"delayMs", 0}}, 400, "delayMs must be greater than 0."},
      {"/v1/tabs/target/run", {{"text", " \t\r\n"}}, 400, "Run payload is required."},
      {"/v1/tabs/target/run", {{"payloadBase64", b64("  \n")}}, 400, "Run payload is required."},
      {"/v1/tabs/target/run", {{"payloadBase64", ""}}, 400, "Run payload is required."},
      {"/v1/tabs/nope/run", {{"text", touch()}}, 400, not_found},
      {"/v1/tabs/target/run", {{"text", touch()}, {"quietMs", 1.5}}, 422, "Failed to deserialize the JSON body into the target type: quietMs: "},
      {"/v1/tabs/target/key", {{"key", "ctrl+c"}}, 401, "Missing or invalid control API token.", false},
      {"/v1/tabs/nope/key", {{"key", "enter"}}, 400, not_found},
      {"/v1/tabs/target/key", {{"key", "ctrl-c"}, {"text", touch()}}, 400, "Unsupported key 'ctrl-c'."},
      {"/v1/tabs/target/key", {{"key", "f1"}}, 400, "Unsupported key 'f1'."},
      {"/v1/tabs/target/key", {{"key", "up"}}, 400, "Unsupported key 'up'."},
      {"/v1/tabs/target/key", {{"key", ""}}, 400, "Unsupported key ''."},
      {"/v1/tabs/target/key", {{"key", "ctrl+a"}}, 400, "Unsupported key 'ctrl+a'."},
      {"/v1/tabs/target/key", {{"text", touch()}}, 422, "Failed to deserialize the JSON body into the target type: missing field `key`"},
      {"/v1/presets/run", {{"label", "Solo"}}, 401, "Missing or invalid control API token.", false},
      {"/v1/presets/run", {{"label", "deploy"}}, 400, "Preset 'deploy' is ambiguous. Rename duplicates before using preset-run."},
      {"/v1/presets/run", {{"label", "Missing"}}, 400, "Preset 'Missing' was not found."},
      {"/v1/presets/run", {{"label", "Solo"}, {"tab", "nope"}}, 400, not_found},
  };
  for (const auto& c : cases) {
    std::string body = c.body.dump();
    std::vector<std::string> headers = {"Content-Type: application/json"};
    if (c.token) headers.push_back(auth());
    else headers.push_back("Authorization: Bearer " + std::string(48, 'x'));
    // Calls the HTTP helper directly, since these cases choose their own authorization header.
    auto res = hm::test::http_request(host->server().port, "POST", c.target, headers, &body);
    EXPECT_EQ(res.status, c.status) << c.target << " " << body << " -> " << res.body;
    // A 422 answers in plain text and just its beginning is compared; other refusals must match
    // the JSON error exactly.
    if (c.status == 422) {
      EXPECT_EQ(res.body.rfind(c.error, 0), 0u) << res.body;
    } else {
      EXPECT_EQ(res.body, (nlohmann::json{{"error", c.error}}.dump())) << c.target << " " << body;
    }
  }
  // A body sent without its content type is refused too.
  std::string plain = nlohmann::json{{"text", touch()}, {"enter", true}}.dump();
  // Sends the token but no Content-Type, so 415 is due to the missing type alone.
  EXPECT_EQ(hm::test::http_request(host->server().port, "POST", "/v1/tabs/target/send", {auth()}, &plain).status, 415);

  // What does reach the terminal shows up: the marker of an accepted send.
  const auto accepted = markers / "accepted";
  post_ok("/v1/tabs/target/send", nlohmann::json{{"text", "touch '" + accepted.string() + "'"}, {"enter", true}}.dump());
  // Works as a fence: the shell runs its input in order, so a command that had slipped into this
  // tab earlier would have left its file before this one appears.
  ASSERT_TRUE(wait_until([&] { return std::filesystem::exists(accepted); }));
  // Leaves time for a trace from the other tab, whose shell does not run in step with this one.
  std::this_thread::sleep_for(200ms);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(markers))
    if (entry.path() != accepted) left.push_back(entry.path().filename().string());
  // front() would be invalid on an empty vector, but the macro evaluates the streamed message only
  // when the check fails, and then there is an entry.
  EXPECT_TRUE(left.empty()) << "a refused request wrote to the terminal: marker " << left.front();
  // Only the accepted send was recorded and counted.
  host->main_window().drain();
  EXPECT_TRUE(telemetry_named("control_cli_run").empty());
  EXPECT_TRUE(telemetry_named("control_cli_key").empty());
  EXPECT_TRUE(telemetry_named("control_cli_preset_run").empty());
  // Exactly one: the refused sends must not have been counted.
  EXPECT_TRUE(wait_until([&] { return telemetry_named("control_cli_send").size() == 1; }));
}

}  // namespace
}  // namespace hm::headless::test
