// The routes that change the workspace (create-tab, rename-tab, open-layout) against the
// stand-in main window with real shells: the checks before the bridge, the bridge payloads,
// the summaries built from the answers, the main window's refusals, and the ordered checks
// of malformed answers.

#include "test_support.h"

namespace hm::headless::test {
namespace {

using namespace std::chrono_literals;

// Helpers for posting to a route and checking both sides of it: the HTTP answer, and what the main
// window saw as bridge requests and telemetry.
class WorkspaceRoutes : public HeadlessTest {
 protected:
  std::string output(uint32_t pty) { return host->control_state()->session.output(pty).value_or(""); }
  // Returns member names in the order they were sent. That works because ordered_json keeps
  // insertion order, where plain json would sort them, so comparing with a vector also checks the
  // order.
  static std::vector<std::string> keys(const nlohmann::ordered_json& object) {
    std::vector<std::string> out;
    for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
    return out;
  }
  struct Answer {
    int status;
    nlohmann::ordered_json body;
  };
  Answer post(const std::string& target, const nlohmann::json& body) {
    auto res = api_post(target, body.dump());
    EXPECT_EQ(res.header("Content-Type"), "application/json") << target << " " << res.body;
    // Parsing with exceptions off turns a body that is not JSON into a discarded value, so the
    // status still reaches the caller's check.
    return {res.status, nlohmann::ordered_json::parse(res.body, nullptr, false)};
  }
  // Expects a failure and returns its error text. The default of 400 covers bad requests and main
  // window refusals; malformed main window answers need 500 passed in.
  std::string error_of(const std::string& target, const nlohmann::json& body, int status = 400) {
    auto answer = post(target, body);
    EXPECT_EQ(answer.status, status) << target << " " << body.dump() << " -> " << answer.body.dump();
    return answer.body.value("error", "");
  }
  size_t bridge_count() { return host->main_window().bridge_requests().size(); }
  // Both waits come before the list is read, because telemetry is checked here after the HTTP
  // answers have already returned.
  std::vector<std::string> telemetry_names() {
    host->wait_for_telemetry();
    host->main_window().drain();
    std::vector<std::string> out;
    for (const auto& e : host->main_window().telemetry()) out.push_back(e["name"]);
    return out;
  }
};

// Member order matters in both lists, since keys() output is compared with them element by
// element.
const std::vector<std::string> kActionKeys = {"ok", "tab", "detail"};
const std::vector<std::string> kSummaryKeys = {"tabId",           "ptyId",          "title",
                                               "shell",           "isActive",       "storedOutputChars",
                                               "outputTruncated", "lastInput",      "lastUpdatedAtMs"};

TEST_F(WorkspaceRoutes, CreateRunAndRenameAtOnce) {
  TempHome folder;  // a working folder outside HOME
  host->main_window().create_tab("first", "/bin/sh");
  // Taken before the request, so it is a lower bound for the new tab's lastUpdatedAtMs.
  const uint64_t before = hm::control::now_epoch_millis();
  auto created = post("/v1/tabs", {{"name", "  build \t"}, {"shell", "/bin/bash"}, {"cwd", folder.path.string()}});
  ASSERT_EQ(created.status, 200) << created.body.dump();
  EXPECT_EQ(keys(created.body), kActionKeys);
  // The name was posted as "  build \t"; the detail, the title and the bridge payload all carry
  // the trimmed "build".
  EXPECT_EQ(created.body["detail"], "Created tab 'build'.");
  const auto& tab = created.body["tab"];
  EXPECT_EQ(keys(tab), kSummaryKeys);
  EXPECT_EQ(tab["title"], "build");
  EXPECT_EQ(tab["shell"], "/bin/bash");
  EXPECT_EQ(tab["isActive"], true);
  EXPECT_EQ(tab["storedOutputChars"], 0);
  EXPECT_EQ(tab["outputTruncated"], false);
  EXPECT_EQ(tab["lastInput"], "");
  EXPECT_GE(tab["lastUpdatedAtMs"].get<uint64_t>(), before);
  auto requests = host->main_window().bridge_requests();
  // Exactly one request: the tab made directly through create_tab did not go over the bridge.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["payload"],
            (nlohmann::json{{"name", "build"}, {"shell", "/bin/bash"}, {"cwd", folder.path.string()}}));

  // The tab is there by its name at once, running in the folder.
  auto pwd = post("/v1/tabs/build/run", {{"text", "pwd"}, {"waitForText", folder.path.string() + "\r\n"}});
  ASSERT_EQ(pwd.status, 200) << pwd.body.dump();
  // The awaited text is the folder path followed by a line end, which the typed "pwd" does not
  // contain, so the match has to come from the shell's output.
  EXPECT_EQ(pwd.body["completionReason"], "matched-text");

  // Rename: the summary keeps what the record knew before the request.
  auto renamed = post("/v1/tabs/build/rename", {{"name", " deploy "}});
  ASSERT_EQ(renamed.status, 200) << renamed.body.dump();
  EXPECT_EQ(keys(renamed.body), kActionKeys);
  EXPECT_EQ(renamed.body["detail"], "Renamed tab to 'deploy'.");
  EXPECT_EQ(renamed.body["tab"]["title"], "deploy");
  EXPECT_EQ(renamed.body["tab"]["tabId"], tab["tabId"]);
  // The run sent "pwd" with a carriage return added, and that input is still on the record after
  // the rename.
  EXPECT_EQ(renamed.body["tab"]["lastInput"], "pwd\r");
  EXPECT_GT(renamed.body["tab"]["storedOutputChars"].get<int>(), 0);
  EXPECT_EQ(renamed.body["tab"]["isActive"], true);
  // Index 1 is the rename, right after the create at 0, so the run in between made no bridge
  // request.
  EXPECT_EQ(host->main_window().bridge_requests()[1]["payload"],
            (nlohmann::json{{"tabId", tab["tabId"]}, {"name", "deploy"}}));
  // The shell has to work out 2*3 to print "renamed-6". The echoed command line holds only
  // "renamed-$((2*3))", so it cannot satisfy the wait by itself.
  EXPECT_EQ(post("/v1/tabs/deploy/run", {{"text", "echo renamed-$((2*3))"}, {"waitForText", "renamed-6"}})
                .body["completionReason"],
            "matched-text");
  // A non-active tab's rename answers it inactive.
  EXPECT_EQ(post("/v1/tabs/first/rename", {{"name", "one"}}).body["tab"]["isActive"], false);

  // The main window's refusals: a title that exists (in another case), a missing folder.
  EXPECT_EQ(error_of("/v1/tabs/one/rename", {{"name", "DEPLOY"}}),
            "A tab named 'DEPLOY' already exists. Use unique names so CLI selectors stay reliable.");
  // Create meets the same clash as rename: "Deploy" collides with "deploy", and the message
  // repeats the spelling that was asked for.
  EXPECT_EQ(error_of("/v1/tabs", {{"name", "Deploy"}}),
            "A tab named 'Deploy' already exists. Use unique names so CLI selectors stay reliable.");
  const std::string missing = (folder.path / "missing").string();
  EXPECT_EQ(error_of("/v1/tabs", {{"name", "lost"}, {"cwd", missing}}),
            "Working folder '" + missing + "' is not an existing absolute folder.");
  // Still the two tabs now titled "deploy" and "one", so neither refused create left a tab behind.
  EXPECT_EQ(host->main_window().tabs().size(), 2u);

  // Only the three successes were counted.
  std::vector<std::string> names;
  for (const auto& n : telemetry_names())
    if (n.find("tab") != std::string::npos && n != "control_cli_run") names.push_back(n);
  // In request order: the create, the rename to "deploy", then the rename of "first" to "one". The
  // three refusals add nothing, nor does the direct create_tab.
  EXPECT_EQ(names, (std::vector<std::string>{"control_cli_create_tab", "control_cli_rename_tab", "control_cli_rename_tab"}));
}

TEST_F(WorkspaceRoutes, ChecksBeforeTheBridge) {
  host->main_window().create_tab("only", "/bin/sh");
  // U+3000 is the ideographic space, so trimming has to cover Unicode white space and not just
  // ASCII.
  EXPECT_EQ(error_of("/v1/tabs", {{"name", " \t\u3000"}}), "Tab name is required.");
  // The selector comes before the name.
  EXPECT_EQ(error_of("/v1/tabs/nowhere/rename", {{"name", " "}}),
            "Tab 'nowhere' was not found. Try the tabs command to see available selectors.");
  // The same blank name with a selector that resolves now gets as far as the name check.
  EXPECT_EQ(error_of("/v1/tabs/only/rename", {{"name", "  "}}), "Tab name is required.");
  EXPECT_EQ(error_of("/v1/layout/open", {{"names", {"solo"}}, {"layout", "grid"}}),
            "open-layout requires at least two tab names.");
  // All four refusals above were decided by the host itself, without asking the main window.
  EXPECT_EQ(bridge_count(), 0u);
  // Entries are counted, not trimmed: two blank names reach the main window, which refuses.
  EXPECT_EQ(error_of("/v1/layout/open", {{"names", {" ", ""}}, {"layout", "horizontal"}}),
            "open-layout requires at least two non-empty tab names.");
  EXPECT_EQ(bridge_count(), 1u);
  // A record the main window never reported goes with its empty tab id, and is refused.
  host->control_state()->session.register_spawned_tab(77, "sh");
  // The number 77 given at registration works as the selector, so the lookup succeeds and the
  // refusal comes from the main window.
  EXPECT_EQ(error_of("/v1/tabs/77/rename", {{"name", "x"}}), "Target tab was not found.");
  EXPECT_EQ(host->main_window().bridge_requests()[1]["payload"], (nlohmann::json{{"tabId", ""}, {"name", "x"}}));
  // Without the token nothing is asked.
  const std::string body = R"({"name":"x"})";
  // Calls http_request directly because api_post would add the token.
  auto res = hm::test::http_request(host->server().port, "POST", "/v1/tabs", {"Content-Type: application/json"}, &body);
  EXPECT_EQ(res.status, 401);
  // Still the two from before, the blank-named layout and the rename of tab 77, so the 401 was
  // decided ahead of the bridge.
  EXPECT_EQ(bridge_count(), 2u);
  // Covers both kinds of failure: those stopped by the host and those refused by the main window.
  for (const auto& n : telemetry_names()) EXPECT_EQ(n.find("control_cli_"), std::string::npos) << n;
}

TEST_F(WorkspaceRoutes, OpenLayoutAnswersAndColumns) {
  auto grid = post("/v1/layout/open", {{"names", {"a1", "a2", "a3", "a4"}}, {"layout", "grid"}, {"shell", "/bin/sh"}});
  ASSERT_EQ(grid.status, 200) << grid.body.dump();
  EXPECT_EQ(keys(grid.body),
            (std::vector<std::string>{"ok", "detail", "layout", "columns", "tabs", "activeTabId", "visibleTabIds"}));
  EXPECT_EQ(grid.body["detail"], "Opened 4 tabs in a grid layout.");
  EXPECT_EQ(grid.body["layout"], "grid");
  // The request named no columns. For four grid tabs the host settled on 2, and the same 2 appears
  // in the bridge payload below.
  EXPECT_EQ(grid.body["columns"], 2);
  ASSERT_EQ(grid.body["tabs"].size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const auto& t = grid.body["tabs"][i];
    EXPECT_EQ(keys(t), kSummaryKeys);
    EXPECT_EQ(t["title"], "a" + std::to_string(i + 1));
    // The first name in the list becomes the active tab.
    EXPECT_EQ(t["isActive"], i == 0);
    EXPECT_EQ(t["storedOutputChars"], 0);
    // Visible ids follow the order of the tabs, which is the order of the requested names.
    EXPECT_EQ(grid.body["visibleTabIds"][i], t["tabId"]);
  }
  EXPECT_EQ(grid.body["activeTabId"], grid.body["tabs"][0]["tabId"]);
  // The omitted cwd is sent as an explicit null rather than left out of the payload.
  EXPECT_EQ(host->main_window().bridge_requests()[0]["payload"],
            (nlohmann::json{{"names", {"a1", "a2", "a3", "a4"}}, {"layout", "grid"}, {"columns", 2},
                            {"shell", "/bin/sh"}, {"cwd", nullptr}}));
  // The last one runs at once.
  EXPECT_EQ(post("/v1/tabs/a4/run", {{"text", "echo four-$((2+2))"}, {"waitForText", "four-4"}}).body["completionReason"],
            "matched-text");

  // Columns are the requested ones for a grid, null otherwise; {"grid": null} is a grid.
  auto vertical = post("/v1/layout/open", {{"names", {"v1", "v2"}}, {"layout", "vertical"}, {"columns", 3}});
  EXPECT_TRUE(vertical.body["columns"].is_null()) << vertical.body.dump();
  EXPECT_EQ(vertical.body["detail"], "Opened 2 tabs in a vertical layout.");
  // The 3 is still passed to the main window for a vertical layout; only the HTTP answer shows
  // null.
  EXPECT_EQ(host->main_window().bridge_requests()[1]["payload"]["columns"], 3);
  auto three = post("/v1/layout/open", {{"names", {"g1", "g2", "g3"}}, {"layout", {{"grid", nullptr}}}, {"columns", 3}});
  EXPECT_EQ(three.body["columns"], 3) << three.body.dump();
  // The object form {"grid": null} is turned into the plain string "grid" before it is sent on.
  EXPECT_EQ(host->main_window().bridge_requests()[2]["payload"]["layout"], "grid");

  // "x" and "X " count as the same name once outer spaces and case are ignored.
  EXPECT_EQ(error_of("/v1/layout/open", {{"names", {"x", "X "}}, {"layout", "grid"}}),
            "open-layout requires unique tab names so selectors stay reliable.");
  // "A2" collides with "a2" from the first grid, so one taken name is enough to refuse the whole
  // request.
  EXPECT_EQ(error_of("/v1/layout/open", {{"names", {"new", "A2"}}, {"layout", "grid"}}),
            "A tab named 'A2' already exists. Use unique names so CLI selectors stay reliable.");
  host->wait_for_telemetry();
  host->main_window().drain();
  size_t counted = 0;
  for (const auto& e : host->main_window().telemetry())
    if (e["name"] == "control_cli_open_layout") {
      // The counter doubles as the position: the layouts were opened as grid, vertical, grid, so
      // only the event at index 1 must say vertical. It is read before it is incremented.
      EXPECT_EQ(e["props"], (nlohmann::json{{"surface", "control-cli"}, {"layoutMode", counted == 1 ? "vertical" : "grid"}}));
      ++counted;
    }
  // The two refused layouts were not counted.
  EXPECT_EQ(counted, 3u);
}

TEST_F(WorkspaceRoutes, MalformedAnswersAre500InTheirOrder) {
  auto& main = host->main_window();
  // A real tab for the rename below to select, so that request gets past the selector check and on
  // to the malformed answer.
  host->main_window().create_tab("here", "/bin/sh");
  // A well-formed tab item with values unlike any request here, so a summary built from the
  // request would show up.
  const nlohmann::json item = {{"tabId", "t1"}, {"ptyId", 4}, {"title", "logs"}, {"shell", "/bin/zsh"}};

  // Create and rename: the answer must be one tab item; the summary comes from it alone.
  main.set_bridge_mode(BridgeMode::malformed, "", item);
  auto created = post("/v1/tabs", {{"name", "whatever"}});
  ASSERT_EQ(created.status, 200);
  EXPECT_EQ(created.body["tab"]["tabId"], "t1");
  EXPECT_EQ(created.body["tab"]["ptyId"], 4);
  // The title is the "logs" of the answer, while the detail further down quotes the requested
  // "whatever".
  EXPECT_EQ(created.body["tab"]["title"], "logs");
  EXPECT_EQ(created.body["tab"]["shell"], "/bin/zsh");
  // The item says nothing about being active; a created tab is reported active regardless.
  EXPECT_EQ(created.body["tab"]["isActive"], true);
  EXPECT_EQ(created.body["detail"], "Created tab 'whatever'.");
  // An empty shell is present as well, but the error is about the absent ptyId.
  main.set_bridge_mode(BridgeMode::malformed, "", {{"tabId", "t1"}, {"title", "logs"}, {"shell", ""}});
  EXPECT_EQ(error_of("/v1/tabs", {{"name", "x"}}, 500),
            "Invalid create-tab response from main window: missing field `ptyId`");
  main.set_bridge_mode(BridgeMode::malformed, "", nullptr);
  EXPECT_EQ(error_of("/v1/tabs/here/rename", {{"name", "x"}}, 500),
            "Invalid rename-tab response from main window: invalid type: null, expected struct ControlTabSyncItem");

  // An array holding the one good item, for the cases that must get past the tabs check.
  const nlohmann::json tabs = {item};
  // What the main window answers, and the exact error text the route must give for it.
  struct Case {
    nlohmann::json answer;
    std::string error;
  };
  // The checks run in this order: layout present, tabs present, layout kind, tabs, active tab,
  // visible tabs. Several cases break two members at once to pin it down: with activeTabId and
  // visibleTabIds both 3, the active tab is the one reported. The last case has a null
  // activeTabId, which is accepted, so the check moves on to the 1 in the visible list.
  const std::vector<Case> cases = {
      {nullptr, "Main window did not return a layout kind."},
      {{1, 2}, "Main window did not return a layout kind."},
      {{{"tabs", tabs}}, "Main window did not return a layout kind."},
      {{{"layout", 5}}, "Main window did not return created tabs."},  // absence before the kind
      {{{"layout", "Grid"}, {"tabs", "bad"}},
       "Invalid open-layout kind from main window: unknown variant `Grid`, expected one of `horizontal`, `vertical`, `grid`"},
      {{{"layout", "grid"}, {"tabs", {{{"tabId", "t"}}}}, {"activeTabId", 3}},
       "Invalid open-layout tabs from main window: missing field `ptyId`"},
      {{{"layout", "grid"}, {"tabs", tabs}, {"activeTabId", 3}, {"visibleTabIds", 3}},
       "Invalid open-layout active tab from main window: invalid type: integer `3`, expected a string"},
      {{{"layout", "grid"}, {"tabs", tabs}, {"activeTabId", nullptr}, {"visibleTabIds", {"a", 1}}},
       "Invalid open-layout visible tabs from main window: invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) {
    // The request stays valid and unchanged in each round, so only the answer can cause the error.
    main.set_bridge_mode(BridgeMode::malformed, "", c.answer);
    EXPECT_EQ(error_of("/v1/layout/open", {{"names", {"p", "q"}}, {"layout", "grid"}}, 500), c.error) << c.answer.dump();
  }

  // Absent active and visible members count as null and empty; other members are ignored.
  main.set_bridge_mode(BridgeMode::malformed, "", {{"layout", {{"vertical", nullptr}}}, {"tabs", tabs}, {"columns", "x"}});
  auto loose = post("/v1/layout/open", {{"names", {"p", "q"}}, {"layout", "grid"}, {"columns", 5}});
  ASSERT_EQ(loose.status, 200) << loose.body.dump();
  // The count comes from the one tab in the answer, not from the two names requested.
  EXPECT_EQ(loose.body["detail"], "Opened 1 tabs in a vertical layout.");
  EXPECT_EQ(loose.body["layout"], "vertical");
  // Grid with 5 columns was requested, so 5 is kept although the answer says vertical. The
  // answer's own "columns" of "x" is ignored.
  EXPECT_EQ(loose.body["columns"], 5) << "the requested layout decides";
  EXPECT_TRUE(loose.body["activeTabId"].is_null());
  EXPECT_EQ(loose.body["visibleTabIds"], nlohmann::json::array());
  // With no active id in the answer, no tab can match it, so t1 is inactive here, unlike after a
  // create.
  EXPECT_EQ(loose.body["tabs"][0]["isActive"], false);

  // A refusal without text, and no telemetry for any failure.
  main.set_bridge_mode(BridgeMode::refuse, "");
  // An empty refusal text is replaced by a general message, and the status is 400 like other
  // refusals, not the 500 of a malformed answer.
  EXPECT_EQ(error_of("/v1/layout/open", {{"names", {"p", "q"}}, {"layout", "grid"}}), "Main window request failed.");
  std::vector<std::string> counted;
  for (const auto& n : telemetry_names())
    if (n != "control_cli_tabs") counted.push_back(n);
  // Just the two requests that got a 200: the create answered with the good item, and the loose
  // layout.
  EXPECT_EQ(counted, (std::vector<std::string>{"control_cli_create_tab", "control_cli_open_layout"}));
}

}  // namespace
}  // namespace hm::headless::test
