// Window requests and addresses, the shell opener's rules, and answers given as JSON text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/command.h"
#include "host/opener.h"
#include "host/windows.h"

namespace hm::host {
namespace {

// Wraps the arguments in the Call that parse_window_request takes. Only command and args are set;
// the rest stays as Call initialises it.
Call call_with(nlohmann::json args) {
  Call c;
  c.command = "plugin:window|create";
  c.args = std::move(args);
  return c;
}

// A complete, valid set of arguments, built anew on each call so that a test can change one key
// without affecting another test. nlohmann::json turns a list of pairs that start with a string
// into an object, not into an array of arrays.
nlohmann::json create_args() {
  return {{"label", "settings"}, {"url", "/index.html?settingsTab=themes"}, {"title", "Settings"},
          {"width", 1160},       {"height", 920},                          {"minWidth", 860},
          {"minHeight", 640},    {"center", true},                         {"transientFor", "main"}};
}

TEST(WindowRequest, ReadsEveryFieldAndTheOptionalOnes) {
  WindowRequest r = parse_window_request(call_with(create_args()));
  EXPECT_EQ(r.label, "settings");
  EXPECT_EQ(r.width, 1160);
  EXPECT_EQ(r.min_height, 640);
  EXPECT_TRUE(r.center);
  EXPECT_EQ(r.transient_for, "main");

  // Null counts as not given for the optional fields, which then test false. center is removed
  // altogether instead, and its absence means false.
  auto args = create_args();
  args["minWidth"] = nullptr;
  args["minHeight"] = nullptr;
  args["transientFor"] = nullptr;
  args.erase("center");
  r = parse_window_request(call_with(args));
  EXPECT_FALSE(r.min_width);
  EXPECT_FALSE(r.min_height);
  EXPECT_FALSE(r.transient_for);
  EXPECT_FALSE(r.center);
}

// Each row spoils one key of an otherwise valid set, so only that key can cause the refusal. The
// rows cover empty, zero, negative, wrongly typed and null values; null is refused for url
// although minWidth accepts it.
TEST(WindowRequest, RefusesBadArguments) {
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  for (const Case& c : {Case{"label", ""}, Case{"width", 0}, Case{"height", -5}, Case{"minWidth", "wide"},
                        Case{"url", nullptr}, Case{"transientFor", 3}}) {
    auto args = create_args();
    args[c.key] = c.value;
    try {
      parse_window_request(call_with(args));
      // A wrongly accepted row is recorded and the loop goes on. An exception of a type other than
      // ArgError is not caught here and fails the test.
      ADD_FAILURE() << c.key << " accepted";
    } catch (const ArgError& e) {
      // The message must name the key between backticks, such as `minWidth`, so that the page
      // learns which argument was wrong.
      EXPECT_NE(std::string(e.what()).find(std::string("`") + c.key + "`"), std::string::npos) << e.what();
    }
  }
}

TEST(WindowAddress, OwnPagesForEveryWindowWebPagesOnlyOutsideTheAppWindows) {
  EXPECT_EQ(window_page_uri("settings", "/index.html?settingsTab=a%20b"),
            "harrowmint://localhost/index.html?settingsTab=a%20b");
  EXPECT_EQ(window_page_uri("assistant", "/"), "harrowmint://localhost/");
  EXPECT_EQ(window_page_uri("web-page-1", "https://example.invalid/x"), "https://example.invalid/x");
  EXPECT_EQ(window_page_uri("web-page-1", "http://127.0.0.1:9/"), "http://127.0.0.1:9/");
  for (const char* label : {"main", "settings", "assistant"})
    EXPECT_THROW(window_page_uri(label, "https://example.invalid/"), CommandError) << label;
  // "//example.invalid/x" begins with a slash yet names another host, so a check of the first
  // character alone would not do. "index.html" fails for want of a leading slash.
  for (const char* url : {"//example.invalid/x", "file:///etc/passwd", "javascript:alert(1)", "index.html", "",
                          "harrowmint://elsewhere/index.html"})
    EXPECT_THROW(window_page_uri("web-page-1", url), CommandError) << url;
}

TEST(WindowAddress, OnlyTheThreeAppLabelsAreAppWindows) {
  for (const char* label : {"main", "settings", "assistant"}) EXPECT_TRUE(is_app_window_label(label));
  for (const char* label : {"web-page-abc", "Main", "", "settings2"}) EXPECT_FALSE(is_app_window_label(label));
  EXPECT_TRUE(is_own_page("harrowmint://localhost/index.html"));
  EXPECT_FALSE(is_own_page("harrowmint://localhost.evil/index.html"));
  EXPECT_FALSE(is_own_page("http://localhost/index.html"));
}

// What WebKit reports for each navigation (measured on WebKitGTK 2.50): a load the view was
// asked for is already the view's address and loading; one a page starts is not.
TEST(AppWindowNavigation, OnlyTheViewsOwnLoadsReplaceItsPage) {
  const std::string page = "harrowmint://localhost/index.html";
  struct Case {
    const char* what;
    // Filled by position in the rows: the address asked for, the view's own address, then whether
    // the view is loading, followed by two flags on how the navigation began. Reordering the
    // members would silently change what the rows mean.
    AppWindowNavigation n;
    bool allowed;
  };
  // The first load and the two refused rows for a page still loading share the same addresses and
  // the loading flag; only the last two flags tell them apart. Being already at the target while
  // loading is therefore not enough. A fragment jump passes when the rest of the address is the
  // page shown, and the same flags with other.html are refused.
  const Case cases[] = {
      {"the first load", {page, page, true, false, false}, true},
      {"WebDriver's navigation", {page + "?x=1", page + "?x=1", true, false, false}, true},
      {"a jump to a fragment of the page shown", {page + "#a", page, false, false, true}, true},
      {"a framed site's link to our page, target=_top", {page + "?x", page, false, true, true}, false},
      {"the same, to the page shown", {page, page, false, true, true}, false},
      {"its script on a click", {page + "?y", page, false, true, false}, false},
      {"its script later, without a click", {page + "?late", page, false, false, false}, false},
      {"a click while the page is still loading", {page, page, true, true, false}, false},
      {"a link that reloads the page shown while it loads", {page, page, true, false, true}, false},
      {"about:blank, target=_top", {"about:blank", page, false, true, true}, false},
      {"about:blank from a script", {"about:blank", page, false, false, false}, false},
      {"a fragment of another page of ours", {"harrowmint://localhost/other.html#a", page, false, false, true}, false},
      {"another host of our scheme", {"harrowmint://elsewhere/", page, false, false, false}, false},
      {"a web address (left to the response check)", {"https://example.invalid/", page, false, true, true}, true},
      {"one of our Blobs (a download)", {"blob:harrowmint://localhost/1-2", page, false, true, true}, true},
      {"a srcdoc frame", {"about:srcdoc", page, false, false, false}, true},
      {"a data: frame", {"data:text/html,x", page, false, true, false}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(app_window_navigation_allowed(c.n), c.allowed) << c.what;
}

TEST(AssetAccess, OnlyTheAppsOwnPagesMayReadItsFiles) {
  const std::optional<std::string> none;
  struct Case {
    const char* what;
    // No value means the request names no origin. The text "null" is a real value, the one
    // browsers send for an opaque origin, and is refused as foreign.
    std::optional<std::string> origin;
    // Three states: an app window, a web-page window, or no view known. The last must not be
    // folded into false: without an origin, an unknown view is served but a web-page window is
    // refused.
    std::optional<bool> app_window;
    AssetAccess access;
  } cases[] = {
      {"a page, font or same-origin fetch of an app window", none, true, AssetAccess::serve},
      {"a module script of an app window's page", std::string(kOwnOrigin), true, AssetAccess::serve_to_own_origin},
      {"a site framed in an app window (a display tab)", std::string("http://127.0.0.1:8080"), true, AssetAccess::refuse},
      {"a sandboxed or data: frame", std::string("null"), true, AssetAccess::refuse},
      {"our origin spelled otherwise", std::string("harrowmint://localhost:80"), true, AssetAccess::refuse},
      {"anything of a web-page window", none, false, AssetAccess::refuse},
      {"even naming our origin, from a web-page window", std::string(kOwnOrigin), false, AssetAccess::refuse},
      {"a request WebKit ties to no view", none, std::nullopt, AssetAccess::serve},
      {"a foreign origin tied to no view", std::string("https://example.invalid"), std::nullopt, AssetAccess::refuse},
  };
  // The origin is compared exactly, so adding ":80" to our own is enough for a refusal. When the
  // request does name our origin from an app window, the answer is serve_to_own_origin instead of
  // plain serve.
  for (const Case& c : cases) EXPECT_EQ(asset_access(c.origin, c.app_window), c.access) << c.what;
}

// The 31-character prefix matches in every place it has, so a comparison that stopped at the
// shorter key would accept it; the lengths must agree too.
TEST(BridgeKey, FreshEachTimeAndComparedWhole) {
  std::string a = new_bridge_key(), b = new_bridge_key();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_TRUE(same_key(a, a));
  EXPECT_FALSE(same_key(a, b));
  EXPECT_FALSE(same_key(a, a.substr(0, 31)));
  EXPECT_FALSE(same_key(a, ""));
}

TEST(Opener, WebMailPhoneAndExistingFoldersOnly) {
  // The process id keeps test processes running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("hm-opener-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "with space");
  std::ofstream(dir / "program.sh") << "#!/bin/sh\n";
  EXPECT_EQ(openable_uri("https://example.invalid/a?b"), "https://example.invalid/a?b");
  EXPECT_EQ(openable_uri("mailto:a@example.invalid"), "mailto:a@example.invalid");
  EXPECT_EQ(openable_uri("tel:+1555"), "tel:+1555");
  // A bare absolute path is accepted if it names an existing folder, and comes back as a file
  // address with spaces encoded as %20.
  EXPECT_EQ(openable_uri(dir.string()), "file://" + dir.string());
  EXPECT_EQ(openable_uri((dir / "with space").string()), "file://" + dir.string() + "/with%20space");
  EXPECT_EQ(openable_uri("file://" + dir.string()), "file://" + dir.string());
  for (std::string refused : {std::string("javascript:alert(1)"), std::string("file:///usr/bin/ls"),
                              (dir / "program.sh").string(), (dir / "missing").string(), std::string("relative"),
                              std::string("ftp://example.invalid/"), std::string("https://"), std::string("")})
    EXPECT_FALSE(openable_uri(refused)) << refused;
  // Narrower than openable_uri: a mailto address can be opened but is not a web address.
  EXPECT_TRUE(is_web_address("http://x"));
  EXPECT_FALSE(is_web_address("mailto:x"));
  std::filesystem::remove_all(dir);
}

// Each call appends its address and a newline, so the file shows both the addresses and their
// order.
TEST(Opener, RecordsInsteadOfLaunchingWhileARecordFileIsSet) {
  auto file = std::filesystem::temp_directory_path() / ("hm-open-record-" + std::to_string(getpid()));
  set_open_record_file(file.string());
  EXPECT_FALSE(open_with_system("https://example.invalid/1"));
  EXPECT_FALSE(open_with_system("mailto:a@example.invalid"));
  // The setting outlives the calls, so it is put back before the test ends; a later test in this
  // process would otherwise still be affected.
  set_open_record_file("");
  std::ifstream in(file);
  // The empty braces make the end-of-stream iterator, so the whole file is read, newlines
  // included.
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "https://example.invalid/1\nmailto:a@example.invalid\n");
  std::filesystem::remove(file);
}

// Keeps the answer for the test to inspect. A value still null or an error still empty shows that
// the matching method stored nothing. It leaves resolve_json_text to the base class, which is the
// path where JSON text gets parsed.
struct RecordingReply : Reply {
  nlohmann::json value;
  std::string error;
  void resolve(nlohmann::json v) override { value = std::move(v); }
  void reject(std::string e) override { error = std::move(e); }
};

// Also takes JSON text as it is, so value stays null unless resolve is called.
struct TextReply : RecordingReply {
  std::string text;
  void resolve_json_text(std::string t) override { text = std::move(t); }
};

// The first half ends in resolve with a parsed value; comparing objects ignores key order, so b
// before a still matches.
TEST(JsonTextAnswer, PassedThroughWhereTheReplyTakesTextParsedOtherwiseOnlyOnce) {
  auto plain = std::make_shared<RecordingReply>();
  Responder(plain).ok_json_text(R"({"b":1,"a":[true]})");
  EXPECT_EQ(plain->value, nlohmann::json::parse(R"({"a":[true],"b":1})"));

  auto text = std::make_shared<TextReply>();
  // The first answer wins: the later ok and fail must leave value null and error empty.
  Responder responder(text);
  responder.ok_json_text(R"({"defaultShell":"/bin/sh","availableShells":[],"wslAvailable":false,"platform":"linux"})");
  responder.ok(1);
  responder.fail("late");
  // Compared as text to show that it was not parsed and written again: nlohmann::json sorts keys
  // by default, which would put availableShells before defaultShell.
  EXPECT_EQ(text->text, R"({"defaultShell":"/bin/sh","availableShells":[],"wslAvailable":false,"platform":"linux"})");
  EXPECT_TRUE(text->value.is_null());
  EXPECT_TRUE(text->error.empty());
}

}  // namespace
}  // namespace hm::host
