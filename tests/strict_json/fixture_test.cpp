// Compares the reader with texts recorded from the serde_json reader (serde_fixtures.jsonl): for
// every case the same success value, or the same message, place, member path and category.
// Each line: {"type", "mode" ("text": read the input text; "value": parse it, then read the
// parsed value), "input" or "input_hex", "ok", then "value" or "error", "path", "category"}.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

#include "fixture_types.h"

namespace {

using fixture::json;
namespace sj = hm::strict_json;

// Type-erased result of one read, which lets runners for different C++ types share one signature.
// When ok is true only value has been filled in; when it is false only error has, and value stays
// null.
struct Outcome {
  bool ok = false;
  json value;
  sj::Error error;
};

// Reads the input along the path the mode names and turns a good value into json for comparison. A
// mode other than "text" is handled as "value": the text is parsed into a generic value first, and
// from_value then reads the record from that.
template <typename T, typename ToJson>
Outcome run(const sj::Type<T>& type, ToJson to_json, const std::string& mode, const std::string& input) {
  Outcome out;
  // The lambda is called at once, so r is initialised in a single step from whichever return is
  // reached.
  sj::Result<T> r = [&]() -> sj::Result<T> {
    if (mode == "text") return sj::read(type, input);
    auto parsed = sj::parse(input);
    if (!parsed) {
      // ADD_FAILURE records the failure and goes on, whereas a fatal ASSERT would not compile in a
      // function that returns a value. The test is thus marked failed even if the parse error
      // happens to match the recorded one.
      ADD_FAILURE() << "the input should parse: " << parsed.error().text();
      return parsed.error();
    }
    return sj::from_value(type, *parsed);
  }();
  out.ok = r.ok();
  if (r) {
    out.value = to_json(*r);
  } else {
    out.error = r.error();
  }
  return out;
}

// Converter for types that nlohmann::json can already be built from; the table passes it as a
// function pointer, for example plain<uint16_t>.
template <typename T>
json plain(const T& v) {
  return json(v);
}

using Runner = std::function<Outcome(const std::string&, const std::string&)>;

// Makes one table entry. The type expression sits inside the lambda, so it is evaluated when the
// runner is called and not when the table is built. The preprocessor splits arguments at commas
// outside parentheses, even within braces, so a conv must not contain such a comma.
#define RUNNER(name, type, conv) \
  {name, [](const std::string& m, const std::string& i) { return run(type, conv, m, i); }}

// The table is built on the first call and the same map is returned afterwards. check_table relies
// on this when it compares an iterator from one call with end() from another.
const std::map<std::string, Runner>& runners() {
  static const std::map<std::string, Runner> table = {
      RUNNER("send", fixture::send_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("run", fixture::run_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("key", fixture::key_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("open_layout", fixture::open_layout_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("layout", fixture::layout_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("tab_item", fixture::tab_item_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("sync", fixture::sync_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("stored_config", fixture::stored_config_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("active_profile", fixture::active_profile_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("connection", fixture::connection_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("completion", fixture::completion_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("models_request", fixture::models_request_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("api_response", fixture::api_response_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("api_error", fixture::api_error_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("content", fixture::content_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("nested", fixture::nested_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("numbers", fixture::numbers_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("one", fixture::one_type(), [](const auto& v) { return fixture::to_json(v); }),
      RUNNER("u16", sj::u16(), plain<uint16_t>),
      RUNNER("u32", sj::u32(), plain<uint32_t>),
      RUNNER("u64", sj::u64(), plain<uint64_t>),
      RUNNER("f32", sj::f32(), [](float f) { return std::isfinite(f) ? json(static_cast<double>(f)) : json(nullptr); }),
      RUNNER("bool", sj::boolean(), plain<bool>),
      RUNNER("string", sj::string(), plain<std::string>),
      RUNNER("strings", sj::array(sj::string()), plain<std::vector<std::string>>),
      RUNNER("value", sj::any(), plain<json>),
  };
  return table;
}

// Turns pairs of hex digits into bytes: "7b7d" gives 0x7b and 0x7d, the text {}. The i + 1 test
// keeps substr on whole pairs and makes an empty string give an empty result. stoi throws if a
// pair does not start with a hex digit.
std::string from_hex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The names must match the table's "category" strings exactly. The switch has no default, so
// compilers that check enum switches can point out an enumerator that was added without a name.
const char* category_name(sj::Category c) {
  switch (c) {
    case sj::Category::syntax: return "syntax";
    case sj::Category::eof: return "eof";
    case sj::Category::data: return "data";
  }
  return "?";
}

// Returns void because the ASSERT macros need it. A fatal failure, such as a type with no runner,
// leaves this function at once and the remaining lines go unread.
void check_table(const std::string& path, size_t at_least) {
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot open " << path;
  std::string line;
  size_t count = 0, failures = 0;
  while (std::getline(in, line)) {
    // json::parse throws on an empty string, so blank lines must be passed over before it.
    if (line.empty()) continue;
    json c = json::parse(line);
    std::string type = c["type"], mode = c["mode"];
    // The hex form can carry bytes, such as invalid UTF-8, that a JSON string cannot hold.
    std::string input = c.contains("input") ? c["input"].get<std::string>() : from_hex(c["input_hex"]);
    auto it = runners().find(type);
    ASSERT_NE(it, runners().end()) << type;
    Outcome got = it->second(mode, input);
    ++count;
    // The label uses the input as it was recorded, hex included, because dump() throws on a string
    // that is not valid UTF-8.
    std::string where = type + " " + mode + " " + json(c.contains("input") ? c["input"] : c["input_hex"]).dump();
    bool same;
    // Limits the printed details, not the count: with 100 mismatches, 40 are described and the
    // closing check still reports 100.
    const bool report = failures < 40;  // the first ones say enough
    if (c["ok"].get<bool>()) {
      // nlohmann::json compares numbers by value, so an integer 1 equals a recorded 1.0.
      same = got.ok && got.value == c["value"];
      if (!same && report) {
        ADD_FAILURE() << where << "\n  expected value " << c["value"].dump() << "\n  got "
                      << (got.ok ? got.value.dump() : "error: " + got.error.text_with_path());
      }
    } else {
      // The error is looked at only after !got.ok, since a good read leaves it at its default.
      // text() includes the line and column, so a shifted position counts as a mismatch too.
      same = !got.ok && got.error.text() == c["error"].get<std::string>() && got.error.path_text() == c["path"].get<std::string>() &&
             category_name(got.error.category) == c["category"].get<std::string>();
      if (!same && report) {
        ADD_FAILURE() << where << "\n  expected [" << c["category"].get<std::string>() << "] " << c["path"].get<std::string>() << " | "
                      << c["error"].get<std::string>() << "\n  got      "
                      << (got.ok ? "ok " + got.value.dump()
                                 : std::string("[") + category_name(got.error.category) + "] " + got.error.path_text() + " | " +
                                       got.error.text());
      }
    }
    if (!same) ++failures;
  }
  // An empty or cut-off table would produce no mismatches and pass, so the number of cases read
  // has a lower bound.
  EXPECT_GE(count, at_least);
  EXPECT_EQ(failures, 0u) << "of " << count;
}

// Hand-written cases: every message, edge and form the records rely on.
TEST(SerdeFixtures, EveryRecordedCaseReadsTheSame) {
  // HM_STRICT_JSON_FIXTURES_FILE points the test at another recorded table of the same form.
  const char* other = std::getenv("HM_STRICT_JSON_FIXTURES_FILE");
  // A variable that is set but empty counts as unset. For a table chosen this way the size is
  // unknown, so a single case is enough.
  if (other && *other) {
    check_table(other, 1);
  } else {
    // The directory macro must expand to a string literal, because it is joined to the file name
    // at compile time. 700 is a minimum, so added cases need no change here.
    check_table(HM_STRICT_JSON_FIXTURES_DIR "/serde_fixtures.jsonl", 700);
  }
}

// Inputs found by the fuzz target (mostly malformed), recorded the same way.
TEST(SerdeFixtures, FuzzFoundInputsReadTheSame) {
  check_table(HM_STRICT_JSON_FIXTURES_DIR "/serde_fuzz_fixtures.jsonl", 4000);
}

}  // namespace
