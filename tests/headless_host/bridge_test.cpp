// Tab selectors, the main-window bridge and the tab sync, through the headless host: the
// stand-in main window answers, refuses, mangles or ignores bridge requests and syncs its
// tabs with the native commands, as the page does.

#include <utility>  // must precede Asio with GCC 12 and Boost 1.74

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/strand.hpp>
#include <future>

#include "control_api/bridge.h"
#include "control_api/selectors.h"
#include "test_support.h"

namespace hm::headless::test {
namespace {

namespace api = hm::control_api;
using namespace std::chrono_literals;

// Keys are spelled as the sync payload expects them; the same shape is what a create-tab answer is
// read as.
nlohmann::json item(const std::string& tab_id, uint32_t pty, const std::string& title, const std::string& shell = "sh") {
  return {{"tabId", tab_id}, {"ptyId", pty}, {"title", title}, {"shell", shell}};
}

class BridgeTest : public HeadlessTest {
 protected:
  // Calls the native command as the main window would. Leaving out the active id sends a JSON
  // null, which means no tab is active.
  void sync(nlohmann::json tabs, nlohmann::json active = nullptr) {
    host->call("sync_control_state", {{"payload", {{"tabs", std::move(tabs)}, {"activeTabId", std::move(active)}}}});
  }

  // Flattens both outcomes into one string, so that a table can list found tabs and error messages
  // side by side.
  std::string resolve(const std::string& selector) {
    auto r = api::resolve_tab_selector(host->control_state()->session, selector);
    if (auto* message = std::get_if<std::string>(&r)) return "error: " + *message;
    auto& tab = std::get<hm::control::ControlTabState>(r);
    return "pty " + std::to_string(tab.pty_id);
  }

  // Runs the request as a coroutine on the host's own executor and returns at once, so the test
  // thread can answer, cancel or advance the clock while the request waits. The clock is held by
  // reference and must outlive the request.
  std::future<api::BridgeResult> start_request(std::string kind, nlohmann::json payload,
                                               api::BridgeClock& clock = api::steady_bridge_clock(),
                                               std::chrono::milliseconds timeout = api::kBridgeTimeout,
                                               std::shared_ptr<api::Cancellation> cancel = nullptr) {
    // Shared, because the coroutine may finish after this function has returned. The cancellation
    // is captured as a shared pointer for the same reason: the request itself gets just a raw
    // pointer to it.
    auto promise = std::make_shared<std::promise<api::BridgeResult>>();
    auto future = promise->get_future();
    auto strand = boost::asio::make_strand(host->runtime().executor());
    HeadlessHost* h = host.get();
    boost::asio::co_spawn(
        strand,
        [h, kind, payload, &clock, timeout, promise, cancel]() -> boost::asio::awaitable<void> {
          promise->set_value(co_await api::request_main_window(*h->control_state(), h->sink(), kind, payload, clock,
                                                               timeout, cancel.get()));
        },
        boost::asio::detached);
    return future;
  }

  // Requests still registered for an answer. The tests use it to tell whether an ending removed
  // its entry or left it for a late answer.
  size_t pending() const { return host->control_state()->pending_window_requests.size(); }
};

TEST_F(BridgeTest, SelectorTable) {
  // No tab active yet, though one is titled active.
  sync({item("t-act", 1, "active")});
  // The word is a keyword, matched without regard to case before titles are looked at, so a tab
  // with that title is not found by it.
  EXPECT_EQ(resolve("active"), "error: No active tab is available yet.");
  EXPECT_EQ(resolve("ACTIVE"), "error: No active tab is available yet.");

  // Ids and titles are chosen to collide: the title of PTY 8 is the number of PTY 7, and other
  // titles look like numbers that are not valid PTY ids.
  sync({item("t-act", 1, "active"), item("t7", 7, "seven"), item("7x", 8, "7"), item("07 ", 10, "zero seven"),
        item("t11", 11, "-7"), item("t12", 12, "4294967296"), item("t13", 13, "build"), item("t14", 14, "\xC3\x89t\xC3\xA9")},
       "t7");
  struct Case {
    std::string selector, expected;
  };
  // The order under test is keyword, PTY id, then tab id or title. "7" and "+7" both parse as PTY
  // 7, which beats the tab titled 7. The trailing blank in "07 " stops it from parsing as a
  // number, so it matches a tab id instead. 4294967296 is 2^32, one more than a 32-bit id can
  // hold.
  const std::vector<Case> cases = {
      {"ACTIVE", "pty 7"},
      {"Active", "pty 7"},
      {"7", "pty 7"},
      {"+7", "pty 7"},
      {"07 ", "pty 10"},         // no PTY id: the tab id
      {"-7", "pty 11"},          // no PTY id: the title
      {"4294967296", "pty 12"},  // above 32 bits: the title
      {"Build", "pty 13"},
      {"BUILD", "pty 13"},
      {"\xC3\x89T\xC3\xA9", "pty 14"},  // only A-Z fold
      {"\xC3\xA9t\xC3\xA9", "error: Tab '\xC3\xA9t\xC3\xA9' was not found. Try the tabs command to see available selectors."},
      {"", "error: Tab '' was not found. Try the tabs command to see available selectors."},
      {" seven", "error: Tab ' seven' was not found. Try the tabs command to see available selectors."},
      {"No  Such%20Tab", "error: Tab 'No  Such%20Tab' was not found. Try the tabs command to see available selectors."},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve(c.selector), c.expected) << "[" << c.selector << "]";

  // PTY 7 gone (its record closed): the selector 7 finds the tab titled 7 instead.
  host->control_state()->session.remove_session_tab(7);
  // The same selector gave PTY 7 in the table above, so a numeric title is reachable only while no
  // tab has that PTY id.
  EXPECT_EQ(resolve("7"), "pty 8");
  // An empty tab id is no match for an empty selector.
  host->control_state()->session.register_spawned_tab(30, "sh");
  // Searching backwards from position 0 makes this a prefix check.
  EXPECT_EQ(resolve("").rfind("error: Tab ''", 0), 0u);

  sync({item("a", 20, "Build"), item("b", 21, "BUILD")});
  // An exact match in case does not break the tie: "Build" and "BUILD" fold to the same title, as
  // does the "build" of PTY 13, which the sync left in place.
  EXPECT_EQ(resolve("Build"),
            "error: Tab title 'Build' is ambiguous. Rename tabs to unique names or target the PTY id instead.");
}

TEST_F(BridgeTest, AnsweredRequestDoesTheWorkAndLeavesNothingPending) {
  auto future = start_request("control:create-tab", {{"name", "fresh"}, {"shell", "/bin/sh"}, {"cwd", nullptr}});
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
  auto result = future.get();
  // The streamed text is evaluated only on failure, when the result holds the error string;
  // reading it on success would throw.
  ASSERT_TRUE(std::holds_alternative<nlohmann::json>(result)) << std::get<std::string>(result);
  auto read = api::read_tab_sync_item(std::get<nlohmann::json>(result));
  ASSERT_TRUE(std::holds_alternative<api::ControlTabSyncItem>(read));
  const auto& tab = std::get<api::ControlTabSyncItem>(read);
  EXPECT_EQ(tab.title, "fresh");
  EXPECT_EQ(tab.shell, "/bin/sh");
  EXPECT_EQ(pending(), 0u);

  auto requests = host->main_window().bridge_requests();
  // One request means the tab was asked for once, without a retry.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["kind"], "control:create-tab");
  EXPECT_EQ(requests[0]["requestId"].get<std::string>().size(), 48u);
  // The main window's sync made the record of the real terminal.
  auto found = api::resolve_tab_selector(host->control_state()->session, "fresh");
  // The answer and the session record reach the test by different ways, the bridge and the tab
  // sync, so equal tab ids show that both describe the same tab.
  ASSERT_TRUE(std::holds_alternative<hm::control::ControlTabState>(found));
  EXPECT_EQ(std::get<hm::control::ControlTabState>(found).tab_id, tab.tab_id);
  EXPECT_TRUE(std::get<hm::control::ControlTabState>(found).is_active);

  // The main window's own refusal comes back as the message.
  auto duplicate = start_request("control:create-tab", {{"name", "Fresh"}, {"shell", nullptr}, {"cwd", nullptr}});
  ASSERT_EQ(duplicate.wait_for(10s), std::future_status::ready);
  // The names differ only in case, and that already counts as a duplicate.
  EXPECT_EQ(std::get<std::string>(duplicate.get()),
            "A tab named 'Fresh' already exists. Use unique names so CLI selectors stay reliable.");
}

// The route's client leaves while the main window works: the wait ends at once, and the
// main window's late answer finds the channel closed.
TEST_F(BridgeTest, ADepartedClientStopsWaitingAndTheLateAnswerFindsTheChannelClosed) {
  host->main_window().set_bridge_mode(BridgeMode::never);
  auto cancel = std::make_shared<api::Cancellation>();
  auto future = start_request("control:rename-tab", {{"tabId", "x"}, {"name", "y"}}, api::steady_bridge_clock(),
                              api::kBridgeTimeout, cancel);
  // The request must have reached the main window before the cancel, or there would be no request
  // id to answer later.
  ASSERT_TRUE(wait_until([&] { return !host->main_window().bridge_requests().empty(); }));
  EXPECT_EQ(future.wait_for(100ms), std::future_status::timeout);
  cancel->cancel();
  ASSERT_EQ(future.wait_for(2s), std::future_status::ready) << "still waiting for the main window";
  EXPECT_EQ(std::get<std::string>(future.get()), api::kClientGone);
  // Cancelling ends the wait but leaves the entry registered. That is why the late answer below
  // gets "channel closed" and not "unknown request"; taking that answer removes the entry.
  EXPECT_EQ(pending(), 1u);
  const std::string id = host->main_window().bridge_requests()[0]["requestId"];
  try {
    host->call("resolve_control_window_request", {{"requestId", id}, {"ok", true}, {"payload", nullptr}});
    ADD_FAILURE() << "the late answer was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Main window response channel closed.");
  }
  EXPECT_EQ(pending(), 0u);
}

// Takes one request after another through the ways it can end without a usable tab. Each wait is
// 10 s, shorter than the 15 s bridge timeout, so a request that merely timed out cannot pass for
// one that was answered.
TEST_F(BridgeTest, RefusedMalformedAndUnreachable) {
  auto& main = host->main_window();
  main.set_bridge_mode(BridgeMode::refuse, "Nope.");
  auto refused = start_request("control:rename-tab", {{"tabId", "x"}, {"name", "y"}});
  ASSERT_EQ(refused.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(std::get<std::string>(refused.get()), "Nope.");

  // An empty refusal text is replaced by a general message, so the caller does not get a blank
  // error.
  main.set_bridge_mode(BridgeMode::refuse, "");
  auto no_text = start_request("control:rename-tab", {{"tabId", "x"}, {"name", "y"}});
  ASSERT_EQ(no_text.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(std::get<std::string>(no_text.get()), "Main window request failed.");

  // The bridge hands the payload on without checking its shape, so the request succeeds and the
  // missing field shows up only when the item is read.
  main.set_bridge_mode(BridgeMode::malformed, "", {{"tabId", "t"}, {"title", "x"}, {"shell", ""}});
  auto malformed = start_request("control:create-tab", {{"name", "z"}});
  ASSERT_EQ(malformed.wait_for(10s), std::future_status::ready);
  auto value = std::get<nlohmann::json>(malformed.get());
  EXPECT_EQ(std::get<std::string>(api::read_tab_sync_item(value)), "missing field `ptyId`");
  EXPECT_EQ(std::get<std::string>(api::read_tab_sync_item(nullptr)),
            "invalid type: null, expected struct ControlTabSyncItem");

  main.set_bridge_mode(BridgeMode::malformed, "", nullptr);  // ok without a payload
  auto empty = start_request("control:create-tab", {{"name", "z"}});
  ASSERT_EQ(empty.wait_for(10s), std::future_status::ready);
  // Success without a payload arrives as a JSON null, not as an error; the caller has to check for
  // it.
  EXPECT_TRUE(std::get<nlohmann::json>(empty.get()).is_null());

  host->sink().set_main_reachable(false);
  auto unreachable = start_request("control:create-tab", {{"name", "z"}});
  ASSERT_EQ(unreachable.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(std::get<std::string>(unreachable.get()), "the main window's page could not be reached");
  // Covers all the requests above: the failure to deliver also takes its entry out again.
  EXPECT_EQ(pending(), 0u);
}

TEST_F(BridgeTest, AnUnansweredRequestTimesOutAfterFifteenSecondsOfTheMonotonicClock) {
  host->main_window().set_bridge_mode(BridgeMode::never);
  api::ManualClock clock;
  auto future = start_request("control:open-layout", {{"names", {"a", "b"}}, {"layout", "grid"}}, clock);
  // Both conditions matter: the advance has to count against a wait that has already begun, and
  // the request id is needed further down.
  ASSERT_TRUE(wait_until([&] { return clock.waiters() == 1 && host->main_window().bridge_requests().size() == 1; }));
  EXPECT_EQ(pending(), 1u);
  // One millisecond short of the limit: 14,999 ms must not end the wait, and the next 1 ms must.
  clock.advance(14'999ms);
  EXPECT_EQ(future.wait_for(100ms), std::future_status::timeout);
  clock.advance(1ms);
  ASSERT_EQ(future.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(std::get<std::string>(future.get()), api::kBridgeTimedOut);
  // Unlike a cancelled request, a timed-out one removes its entry, so the late answer below fails
  // as an unknown id.
  EXPECT_EQ(pending(), 0u);

  // A late answer finds nobody.
  const std::string id = host->main_window().bridge_requests()[0]["requestId"];
  try {
    host->call("resolve_control_window_request", {{"requestId", id}, {"ok", true}});
    ADD_FAILURE() << "a late answer was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Unknown control bridge request '" + id + "'.");
  }

  // One real wait on the steady clock.
  auto start = std::chrono::steady_clock::now();
  auto real = start_request("control:create-tab", {{"name", "q"}}, api::steady_bridge_clock(), 200ms);
  ASSERT_EQ(real.wait_for(10s), std::future_status::ready);
  EXPECT_EQ(std::get<std::string>(real.get()), api::kBridgeTimedOut);
  // The start was taken before the request was made, so the measured time cannot be shorter than
  // the timeout unless the wait ended early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
}

TEST_F(BridgeTest, AnswerForAWaiterThatIsGoneFailsWithChannelClosed) {
  // A handler that returns false stands for a receiver that no longer takes the answer. The
  // command must turn that into an error and still drop the entry.
  host->control_state()->pending_window_requests.insert("gone", [](hm::control::ControlWindowAnswer) { return false; });
  try {
    host->call("resolve_control_window_request", {{"requestId", "gone"}, {"ok", false}, {"error", nullptr}});
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Main window response channel closed.");
  }
  EXPECT_EQ(pending(), 0u);
}

TEST_F(BridgeTest, ABlankTitleIsOneOfUnicodeWhiteSpace) {
  auto& session = host->control_state()->session;
  // U+00A0, U+3000, U+0085 and U+2028 are white space; a zero-width space is not.
  sync({item("u1", 11, "\xC2\xA0", ""), item("u2", 12, "\xE3\x80\x80 \xC2\x85\xE2\x80\xA8", ""),
        item("u3", 13, "\xE2\x80\x8B", "")},
       "u1");
  // A blank title falls back to one made from the PTY id, here 11.
  EXPECT_EQ(session.summary(11)->title, "PTY 11");
  EXPECT_EQ(session.summary(12)->title, "PTY 12");
  EXPECT_EQ(session.summary(13)->title, "\xE2\x80\x8B");
}

TEST_F(BridgeTest, SyncUpsertsSetsAndClearsActiveAndNeverRemoves) {
  auto& session = host->control_state()->session;
  // Output alone creates a record, without a spawn or a sync. PTY 9 is then left out of the sync
  // to show that unlisted records survive it.
  session.append_tab_output(9, "kept output");
  session.register_spawned_tab(3, "/bin/bash");
  session.append_tab_output(3, "three");
  sync({item("a", 3, "first", "/bin/zsh"), item("b", 4, "   ", "")}, "b");
  // These are copies, so later syncs do not change them; PTY 3 is read again after the next one.
  auto s3 = *session.summary(3), s4 = *session.summary(4), s9 = *session.summary(9);
  EXPECT_FALSE(s3.is_active);
  EXPECT_TRUE(s4.is_active);
  EXPECT_EQ(s3.title, "first");
  EXPECT_EQ(s3.shell, "/bin/zsh");
  // The five characters of "three" survive although the sync replaced the title and shell.
  EXPECT_EQ(s3.stored_output_chars, 5u);
  EXPECT_EQ(s4.title, "PTY 4");  // blank title
  EXPECT_EQ(s4.shell, "");       // an empty shell is stored
  EXPECT_EQ(s4.stored_output_chars, 0u);
  EXPECT_EQ(s9.stored_output_chars, 11u);  // not listed: kept
  EXPECT_FALSE(s9.is_active);

  // Another sync moves the active flag; a title with spaces around is stored untrimmed; the
  // later of two items for one PTY wins.
  sync({item("a", 3, " first ", "sh"), item("c", 3, "again", "fish")}, "a");
  s3 = *session.summary(3);
  EXPECT_EQ(s3.tab_id, "c");
  EXPECT_EQ(s3.title, "again");
  // The active id "a" belonged to the earlier item, whose tab id was overwritten by "c", so no
  // record matches it and PTY 4 loses its flag as well.
  EXPECT_FALSE(s3.is_active);
  EXPECT_FALSE(session.summary(4)->is_active);
  EXPECT_EQ(session.size(), 3u);

  // A payload that cannot be read changes nothing.
  EXPECT_THROW(sync({{{"tabId", "x"}, {"ptyId", -1}, {"title", "t"}, {"shell", ""}}}, "x"), std::runtime_error);
  // The list of tabs is required: a payload with just an active id is refused as a whole.
  EXPECT_THROW(host->call("sync_control_state", {{"payload", {{"activeTabId", "c"}}}}), std::runtime_error);
  EXPECT_EQ(session.summary(3)->tab_id, "c");
  EXPECT_EQ(session.size(), 3u);
}

TEST_F(BridgeTest, OnlyTheMainWindowMaySyncOrAnswer) {
  const std::string refusal = "This command is not available in this window.";
  for (const char* label : {"settings", "assistant", "web-page-1"}) {
    // The request id "x" is not registered, so getting the refusal text and not an unknown-request
    // error shows that the window is checked first.
    for (auto [command, args] : std::vector<std::pair<std::string, nlohmann::json>>{
             {"sync_control_state", {{"payload", {{"tabs", nlohmann::json::array()}}}}},
             {"resolve_control_window_request", {{"requestId", "x"}, {"ok", true}}}}) {
      try {
        // The third argument names the calling window. The other tests leave it out and are
        // accepted as the main window.
        host->call(command, args, label);
        ADD_FAILURE() << command << " from " << label;
      } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), refusal);
      }
    }
  }
}

}  // namespace
}  // namespace hm::headless::test
