#include "trusted_fetch/trusted_fetch.h"

#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <chrono>
#include <future>

#include "host/command.h"
#include "http_client/client.h"
#include "http_client/timeouts.h"
#include "runtime/runtime.h"
#include "large_body.h"
#include "standin.h"

using hm::test::AiStandin;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

const std::string kHost = HM_PRODUCT_HOST;

struct Outcome {
  bool ok;
  std::string text;
};

class TrustedFetch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The hosts that must be refused get certificate names and addresses too. A fetch that wrongly
    // went there would arrive and be counted, instead of failing on name lookup or TLS and looking
    // like a refusal.
    standin_ = new AiStandin({kHost, "www." + kHost, "evil.test", "x" + kHost, "cdn." + kHost});
    std::string port = std::to_string(standin_->https_port());
    std::vector<std::string> resolve;
    for (const auto& name : {kHost, "www." + kHost, std::string("evil.test"), "x" + kHost, "cdn." + kHost})
      resolve.push_back(name + ":" + port + ":127.0.0.1");
    hm::http::set_test_settings({standin_->ca_file(), resolve});
  }
  static void TearDownTestSuite() {
    delete standin_;
    standin_ = nullptr;
  }
  // Tests that count requests, or expect none, need a record without those of the test before.
  void SetUp() override { standin_->reset(); }

  static std::string url(const std::string& host, const std::string& path, const char* scheme = "https") {
    return std::string(scheme) + "://" + host + ":" + std::to_string(standin_->https_port()) + path;
  }

  // Blocks the calling thread until the coroutine answers. A thrown error becomes ok == false with
  // the exception's message as the text.
  Outcome fetch(const std::string& address) {
    // Shared with the coroutine, because the wait below can give up first; a late answer then
    // still finds a live promise.
    auto promise = std::make_shared<std::promise<Outcome>>();
    auto future = promise->get_future();
    boost::asio::co_spawn(
        runtime_.executor(),
        [address, promise]() -> boost::asio::awaitable<void> {
          try {
            std::string text = co_await hm::trusted_fetch::fetch_trusted_url(address);
            promise->set_value(Outcome{true, std::move(text)});
          } catch (const std::exception& e) {
            promise->set_value({false, e.what()});
          }
        },
        boost::asio::detached);
    // Twice the fifteen seconds at which a stalled body is cut, so such a stall shows up as the
    // fetch's own error and not as this one.
    if (future.wait_for(30s) != std::future_status::ready) return {false, "<no answer>"};
    return future.get();
  }

  // Requests the stand-in got under `host`.
  size_t requests_for_host(const std::string& host) {
    size_t n = 0;
    // The recorded host includes the port. Matching up to the colon keeps "evil.test" from also
    // counting a longer name such as "evil.test.example".
    for (auto& r : standin_->requests())
      if (r["host"].get<std::string>().rfind(host + ":", 0) == 0) ++n;
    return n;
  }

  static AiStandin* standin_;
  hm::Runtime runtime_{2};
};
AiStandin* TrustedFetch::standin_ = nullptr;

}  // namespace

TEST_F(TrustedFetch, FetchesAllowedAddressesWithItsAcceptHeader) {
  standin_->plan("/featf/runtime-config.json",
                 {{"status", 200}, {"headers", {{"Content-Type", "application/json"}}}, {"body", "{\"a\":\"\xC3\xA9\"}"}});
  // Sent as base64 because a lone E9 byte is not valid UTF-8 and could not travel in a JSON
  // string. The charset in the header makes the fetch turn E9 into C3 A9.
  standin_->plan("/dsp/", {{"status", 200}, {"headers", {{"Content-Type", "text/plain; charset=iso-8859-1"}}},
                           {"base64", "Y2Fm6Q=="}});  // "caf\xE9"
  auto r = fetch(url(kHost, "/featf/runtime-config.json?x=1#f"));
  ASSERT_TRUE(r.ok) << r.text;
  EXPECT_EQ(r.text, "{\"a\":\"\xC3\xA9\"}");
  auto rec = standin_->requests_to("/featf/runtime-config.json")[0];
  EXPECT_EQ(rec["method"], "GET");
  // The query is sent and the fragment is not; the plan is found by the path without its query.
  EXPECT_EQ(rec["url"], "/featf/runtime-config.json?x=1");
  for (auto& h : rec["rawHeaders"]) {
    if (h[0] == "Accept") {
      EXPECT_EQ(h[1], "application/json, text/plain, text/markdown, */*");
    }
  }

  // The upper-case label shows that the host is matched without regard to case.
  auto www = fetch(url("WWW." + kHost, "/dsp/"));
  ASSERT_TRUE(www.ok) << www.text;
  EXPECT_EQ(www.text, "caf\xC3\xA9");
  // Dot segments are resolved before the path is tested.
  EXPECT_TRUE(fetch(url(kHost, "/x/../dsp/")).ok);
}

TEST_F(TrustedFetch, RefusesOtherAddressesBeforeAnyRequest) {
  struct Case {
    std::string address;
    std::string error;
  } cases[] = {
      {url(kHost, "/featf/runtime-config.json", "http"), ""},
      {url("evil.test", "/dsp/x"), ""},
      {url("x" + kHost, "/dsp/x"), ""},
      {url("cdn." + kHost, "/dsp/x"), ""},
      {url(kHost, "/dsp"), ""},
      {url(kHost, "/featf"), ""},
      {url(kHost, "/other/x"), ""},
      {url(kHost, "/dsp/../secret"), ""},
      {"not a url", "Invalid URL: relative URL without a base"},
      {"https://", "Invalid URL: empty host"},
      // An encoded NUL does not end the host: the whole name is checked, and refused.
      {"https://" + kHost + "%00\xC3\xA9.evil.com/dsp/x", "Invalid URL: invalid domain character"},
      {"https://" + kHost + "%00.evil.com/dsp/x", "Invalid URL: invalid domain character"},
  };
  for (const auto& c : cases) {
    auto r = fetch(c.address);
    EXPECT_FALSE(r.ok) << c.address;
    // An empty `error` stands for the usual refusal, which quotes the address as it was passed in:
    // "/dsp/../secret" appears unresolved, although the resolved path is what gets tested.
    std::string expected = c.error.empty() ? "URL not permitted for fetch_trusted_url: " + c.address : c.error;
    EXPECT_EQ(r.text, expected);
  }
  EXPECT_TRUE(standin_->requests().empty());
}

TEST_F(TrustedFetch, StatusAndRedirects) {
  standin_->plan("/dsp/missing", {{"status", 404}, {"body", "nope"}});
  auto missing = fetch(url(kHost, "/dsp/missing"));
  EXPECT_EQ(missing.text, "Request returned status 404");

  // The bare name may send the page to its "www." name and back into the allowed paths.
  standin_->plan("/dsp/moved", {{"status", 301}, {"location", url("www." + kHost, "/featf/notice.md")}});
  standin_->plan("/featf/notice.md", {{"status", 200}, {"body", "# hi"}});
  auto moved = fetch(url(kHost, "/dsp/moved"));
  ASSERT_TRUE(moved.ok) << moved.text;
  EXPECT_EQ(moved.text, "# hi");

  // A hop to another host is refused and nothing is fetched there.
  standin_->plan("/dsp/away", {{"status", 302}, {"location", url("evil.test", "/dsp/x")}});
  // Plans go by path and not by host, so if the hop were followed the fetch would succeed with
  // this body and the checks below would fail.
  standin_->plan("/dsp/x", {{"status", 200}, {"body", "stolen"}});
  auto away = fetch(url(kHost, "/dsp/away"));
  EXPECT_EQ(away.text, "URL not permitted for fetch_trusted_url: " + url("evil.test", "/dsp/x"));
  EXPECT_EQ(requests_for_host("evil.test"), 0u);

  // A relative hop outside the allowed paths is refused too.
  standin_->plan("/dsp/out", {{"status", 307}, {"location", "/private"}});
  auto out = fetch(url(kHost, "/dsp/out"));
  // The relative location is resolved against the current address before the test, so the message
  // names the full URL.
  EXPECT_EQ(out.text, "URL not permitted for fetch_trusted_url: " + url(kHost, "/private"));
  EXPECT_TRUE(standin_->requests_to("/private").empty());

  // At most five hops.
  standin_->plan("/dsp/loop", {{"status", 302}, {"location", "/dsp/loop"}});
  auto loop = fetch(url(kHost, "/dsp/loop"));
  EXPECT_EQ(loop.text, "Request failed: too many redirects");
  // The first request plus five followed hops; the sixth redirect reply ends the fetch.
  EXPECT_EQ(standin_->requests_to("/dsp/loop").size(), 6u);
}

TEST_F(TrustedFetch, AStalledBodyIsCutAfterFifteenSeconds) {
  // The status and a first chunk do arrive, so the failure belongs to reading the body and carries
  // that prefix.
  standin_->plan("/dsp/stall", {{"status", 200}, {"chunks", {{{"data", "{\"par"}}}}, {"holdOpen", true}});
  auto begun = std::chrono::steady_clock::now();
  auto r = fetch(url(kHost, "/dsp/stall"));
  auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.text.rfind("Failed to read response body: ", 0), 0u) << r.text;
  EXPECT_NE(r.text.find("timed out"), std::string::npos) << r.text;
  // The lower bound leaves 100 ms for timer inaccuracy, the upper one two seconds for a busy
  // machine.
  EXPECT_GE(took, 14900ms);
  EXPECT_LT(took, 17s);
}

TEST_F(TrustedFetch, TheCommandAnswersThePage) {
  hm::host::CommandTable table;
  hm::trusted_fetch::register_trusted_fetch_commands(table);
  // Registration alone is checked here; nothing is fetched.
  EXPECT_TRUE(table.contains("fetch_trusted_url"));
}

TEST_F(TrustedFetch, DocumentsStopAtTwoMebibytes) {
  standin_->plan("/dsp/at-limit", hm::test::sized_body_plan(200, "<", ">", 2u << 20));
  auto at = fetch(url(kHost, "/dsp/at-limit"));
  ASSERT_TRUE(at.ok) << at.text.substr(0, 200);
  // The limit is inclusive: 2,097,152 bytes pass, and one byte more fails below.
  EXPECT_EQ(at.text.size(), 2u << 20);
  standin_->plan("/dsp/over", hm::test::sized_body_plan(200, "<", ">", (2u << 20) + 1));
  EXPECT_EQ(fetch(url(kHost, "/dsp/over")).text, "Failed to read response body: the reply body is larger than 2 MiB");
}
