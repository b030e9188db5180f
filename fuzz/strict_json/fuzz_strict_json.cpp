// Feeds arbitrary bytes to the strict reader: any value, records with nested records, arrays,
// enums and an untagged union, each from text and from the parsed value. Beyond "no crash, no
// hang, no sanitizer report" it checks what must hold for every input:
//  - a failure has a place inside the text (line/column no further than the end);
//  - whatever the strict reader accepts, nlohmann/json accepts too;
//  - a record read from text reads the same from the parsed value.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fixture_types.h"

namespace sj = hm::strict_json;
using nlohmann::json;

namespace {

[[noreturn]] void fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "invariant broken: %s\ninput (%zu bytes): %.*s\n", what, text.size(), static_cast<int>(text.size()), text.data());
  std::abort();
}

void check_place(const sj::Error& e, std::string_view text) {
  if (!e.has_position()) return;
  size_t lines = 1, last_line_start = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      ++lines;
      last_line_start = i + 1;
    }
  if (e.position.line > lines) fail("error line past the end", text);
  if (e.position.line == lines && e.position.column > text.size() - last_line_start) fail("error column past the end", text);
  if (e.message.empty()) fail("empty error message", text);
}

template <typename T>
void both_ways(const sj::Type<T>& type, std::string_view text, const sj::Result<json>& parsed) {
  auto from_text = sj::read(type, text);
  if (!from_text) {
    check_place(from_text.error(), text);
    (void)from_text.error().text_with_path();
    return;
  }
  // Unknown members are skipped without a depth limit, so a record may read where the whole
  // value is too deep to parse; nothing to compare then.
  if (!parsed) return;
  auto from_value = sj::from_value(type, *parsed);
  if (!from_value) fail("a record read from text did not read from the parsed value", text);
  if (fixture::to_json(*from_text).dump() != fixture::to_json(*from_value).dump()) fail("text and value reads differ", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto parsed = sj::parse(text);
  if (parsed) {
    try {
      (void)json::parse(text);
    } catch (const json::exception&) {
      fail("accepted here, refused by nlohmann/json", text);
    }
  } else {
    check_place(parsed.error(), text);
  }
  both_ways(fixture::send_type(), text, parsed);
  both_ways(fixture::run_type(), text, parsed);
  both_ways(fixture::open_layout_type(), text, parsed);
  both_ways(fixture::sync_type(), text, parsed);
  both_ways(fixture::stored_config_type(), text, parsed);
  both_ways(fixture::completion_type(), text, parsed);
  both_ways(fixture::api_response_type(), text, parsed);
  both_ways(fixture::nested_type(), text, parsed);
  both_ways(fixture::numbers_type(), text, parsed);
  return 0;
}
