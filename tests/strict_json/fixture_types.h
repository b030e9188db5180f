/*
 * Pairs plain C++ structs with strict reader types that map JSON member names to their fields, and
 * with to_json overloads that write a read value back for comparison. A test passes a *_type()
 * result to the reader, gets the filled struct and hands it to to_json. The types are
 * function-local statics, built on first use and then shared, and inner types are built before the
 * records that contain them. Declaration order of the fields matters, because the reader also
 * accepts a record as an array and fills it by position. An empty optional is written as null, so
 * absent and null members look alike in the output.
 */
#pragma once
// Records shaped like the ones the program reads, declared with the strict reader, plus a
// to_json for each so a read value can be compared with the recorded one.

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "strict_json/strict_json.h"

namespace fixture {

namespace sj = hm::strict_json;
using nlohmann::json;

// Both branches are json, so the conditional has one type. The contained type must itself convert
// to json.
template <typename T>
json opt(const std::optional<T>& v) {
  return v ? json(*v) : json(nullptr);
}

// Has the same first five members as Run, but enter is false here when the input leaves it out.
struct Send {
  std::optional<std::string> text, payload_base64, delivery;
  std::optional<uint64_t> delay_ms;
  bool enter = false;
};
// An input with only "text" reads successfully: the optional members stay empty and enter takes
// the default given to field_or. The JSON names are camelCase while the fields are snake_case, so
// each name is spelled out.
inline const sj::Type<Send>& send_type() {
  static const sj::Type<Send> t = sj::record<Send>("ControlSendRequest")
                                       .field("text", &Send::text)
                                       .field("payloadBase64", &Send::payload_base64)
                                       .field("delivery", &Send::delivery)
                                       .field("delayMs", &Send::delay_ms)
                                       .field_or("enter", &Send::enter, false);
  return t;
}
// nlohmann::json turns a braced list into an object when each element is a pair that starts with a
// string. The keys must be spelled as in send_type.
inline json to_json(const Send& s) {
  return {{"text", opt(s.text)}, {"payloadBase64", opt(s.payload_base64)}, {"delivery", opt(s.delivery)},
          {"delayMs", opt(s.delay_ms)}, {"enter", s.enter}};
}

// enter is true unless the input says otherwise, the opposite of Send.
struct Run {
  std::optional<std::string> text, payload_base64, delivery;
  std::optional<uint64_t> delay_ms;
  bool enter = true;
  std::optional<uint64_t> chars, quiet_ms, max_wait_ms, interval_ms;
  std::optional<std::string> wait_for_text;
  bool ignore_case = false;
};
// The defaults of enter and ignoreCase stand both here and in the struct. A read takes the one
// given to field_or, so change the two together to keep a default-constructed Run equal to a read
// one.
inline const sj::Type<Run>& run_type() {
  static const sj::Type<Run> t = sj::record<Run>("ControlRunRequest")
                                      .field("text", &Run::text)
                                      .field("payloadBase64", &Run::payload_base64)
                                      .field("delivery", &Run::delivery)
                                      .field("delayMs", &Run::delay_ms)
                                      .field_or("enter", &Run::enter, true)
                                      .field("chars", &Run::chars)
                                      .field("quietMs", &Run::quiet_ms)
                                      .field("maxWaitMs", &Run::max_wait_ms)
                                      .field("intervalMs", &Run::interval_ms)
                                      .field("waitForText", &Run::wait_for_text)
                                      .field_or("ignoreCase", &Run::ignore_case, false);
  return t;
}
// Writes eleven keys whatever the input held. Objects are equal only if their keys match, so the
// recorded value has to list the absent members as null.
inline json to_json(const Run& r) {
  return {{"text", opt(r.text)},       {"payloadBase64", opt(r.payload_base64)}, {"delivery", opt(r.delivery)},
          {"delayMs", opt(r.delay_ms)}, {"enter", r.enter},                        {"chars", opt(r.chars)},
          {"quietMs", opt(r.quiet_ms)}, {"maxWaitMs", opt(r.max_wait_ms)},         {"intervalMs", opt(r.interval_ms)},
          {"waitForText", opt(r.wait_for_text)}, {"ignoreCase", r.ignore_case}};
}

struct Key {
  std::string key;
};
// key has no default, so {} fails with a missing field error instead of giving an empty string.
inline const sj::Type<Key>& key_type() {
  static const sj::Type<Key> t = sj::record<Key>("ControlKeyRequest").field("key", &Key::key);
  return t;
}
inline json to_json(const Key& k) { return {{"key", k.key}}; }

enum class Layout { horizontal, vertical, grid };
// Names are matched with their case: "Grid" is refused. The error message lists the variants in
// the order given here, so reordering them changes text that the tests compare.
inline const sj::Type<Layout>& layout_type() {
  static const sj::Type<Layout> t = sj::enumeration<Layout>(
      "ControlLayoutMode", {{"horizontal", Layout::horizontal}, {"vertical", Layout::vertical}, {"grid", Layout::grid}});
  return t;
}
// The last branch takes whatever is left, so a further enumerator needs its own branch here as
// well as an entry in layout_type.
inline json to_json(Layout l) {
  return l == Layout::horizontal ? "horizontal" : l == Layout::vertical ? "vertical" : "grid";
}

struct OpenLayout {
  std::vector<std::string> names;
  // Only gives the field a defined start value. It is no default for reading: an input without
  // "layout" fails.
  Layout layout = Layout::horizontal;
  std::optional<uint64_t> columns;
  std::optional<std::string> shell, cwd;
};
// The enum member is given its reader type explicitly, while the string, vector and optional
// members are declared by field pointer alone. Swapping names and layout would change what the
// array form means.
inline const sj::Type<OpenLayout>& open_layout_type() {
  static const sj::Type<OpenLayout> t = sj::record<OpenLayout>("ControlOpenLayoutRequest")
                                             .field("names", &OpenLayout::names)
                                             .field("layout", &OpenLayout::layout, layout_type())
                                             .field("columns", &OpenLayout::columns)
                                             .field("shell", &OpenLayout::shell)
                                             .field("cwd", &OpenLayout::cwd);
  return t;
}
inline json to_json(const OpenLayout& o) {
  return {{"names", o.names}, {"layout", to_json(o.layout)}, {"columns", opt(o.columns)}, {"shell", opt(o.shell)}, {"cwd", opt(o.cwd)}};
}

// pty_id is unsigned and 32 bits wide, so -1 is refused as an invalid value and is not wrapped to
// 4294967295.
struct TabItem {
  std::string tab_id;
  uint32_t pty_id = 0;
  std::string title, shell;
};
inline const sj::Type<TabItem>& tab_item_type() {
  static const sj::Type<TabItem> t = sj::record<TabItem>("ControlTabSyncItem")
                                          .field("tabId", &TabItem::tab_id)
                                          .field("ptyId", &TabItem::pty_id)
                                          .field("title", &TabItem::title)
                                          .field("shell", &TabItem::shell);
  return t;
}
inline json to_json(const TabItem& i) {
  return {{"tabId", i.tab_id}, {"ptyId", i.pty_id}, {"title", i.title}, {"shell", i.shell}};
}

struct Sync {
  std::vector<TabItem> tabs;
  std::optional<std::string> active_tab_id;
};
// Wrapping the item type in sj::array gives errors an index in their path, such as tabs[0].ptyId.
inline const sj::Type<Sync>& sync_type() {
  static const sj::Type<Sync> t = sj::record<Sync>("ControlSyncPayload")
                                       .field("tabs", &Sync::tabs, sj::array(tab_item_type()))
                                       .field("activeTabId", &Sync::active_tab_id);
  return t;
}
inline json to_json(const Sync& s) {
  // Starting from json::array() makes an empty list come out as []; a default json would stay
  // null.
  json tabs = json::array();
  for (const auto& t : s.tabs) tabs.push_back(to_json(t));
  return {{"tabs", tabs}, {"activeTabId", opt(s.active_tab_id)}};
}

struct Preset {
  std::string kind, label, command;
  bool send_enter = false;
};
struct StoredConfig {
  std::vector<Preset> presets, ssh_presets;
};
// label and command are required, while kind and sendEnter may be left out and become an empty
// string and false.
inline const sj::Type<Preset>& preset_type() {
  static const sj::Type<Preset> t = sj::record<Preset>("StoredPreset")
                                         .field_or("kind", &Preset::kind, "")
                                         .field("label", &Preset::label)
                                         .field("command", &Preset::command)
                                         .field_or("sendEnter", &Preset::send_enter, false);
  return t;
}
// Both lists may be missing, so {} reads as two empty lists. An item that is present must still
// satisfy preset_type, and one without a label fails the whole read.
inline const sj::Type<StoredConfig>& stored_config_type() {
  static const sj::Type<StoredConfig> t =
      sj::record<StoredConfig>("StoredConfig")
          .field_or("presets", &StoredConfig::presets, std::vector<Preset>{}, sj::array(preset_type()))
          .field_or("sshPresets", &StoredConfig::ssh_presets, std::vector<Preset>{}, sj::array(preset_type()));
  return t;
}
inline json to_json(const Preset& p) {
  return {{"kind", p.kind}, {"label", p.label}, {"command", p.command}, {"sendEnter", p.send_enter}};
}
inline json to_json(const StoredConfig& c) {
  // Both start as arrays so that an empty list is written as [] and equals the recorded one.
  json a = json::array(), b = json::array();
  for (const auto& p : c.presets) a.push_back(to_json(p));
  for (const auto& p : c.ssh_presets) b.push_back(to_json(p));
  return {{"presets", a}, {"sshPresets", b}};
}

struct ActiveProfile {
  std::string name;
};
// name is required; there is no fallback to an empty name.
inline const sj::Type<ActiveProfile>& active_profile_type() {
  static const sj::Type<ActiveProfile> t = sj::record<ActiveProfile>("ActiveProfileMetadata").field("name", &ActiveProfile::name);
  return t;
}
inline json to_json(const ActiveProfile& a) { return {{"name", a.name}}; }

struct Connection {
  std::string base_url, auth_token;
  // nlohmann::json stores unsigned 64-bit integers exactly, so even 18446744073709551615 survives
  // to_json without rounding.
  uint64_t updated_at_ms = 0;
};
// The three members have no defaults. The zero in the struct is just a start value and never
// stands in for a missing updatedAtMs.
inline const sj::Type<Connection>& connection_type() {
  static const sj::Type<Connection> t = sj::record<Connection>("ControlConnectionInfo")
                                             .field("baseUrl", &Connection::base_url)
                                             .field("authToken", &Connection::auth_token)
                                             .field("updatedAtMs", &Connection::updated_at_ms);
  return t;
}
inline json to_json(const Connection& c) {
  return {{"baseUrl", c.base_url}, {"authToken", c.auth_token}, {"updatedAtMs", c.updated_at_ms}};
}

// The six strings are required; temperature and the three reference image members are optional.
struct Completion {
  std::string endpoint, api_key, model, provider, system_prompt, user_prompt;
  std::optional<float> temperature;
  std::optional<std::string> reference_image_data_url, reference_image_mime_type, reference_image_name;
};
// In the array form the position decides the member, so the required strings come first and
// trailing optionals can be left off.
inline const sj::Type<Completion>& completion_type() {
  static const sj::Type<Completion> t = sj::record<Completion>("AssistantCompletionRequest")
                                             .field("endpoint", &Completion::endpoint)
                                             .field("apiKey", &Completion::api_key)
                                             .field("model", &Completion::model)
                                             .field("provider", &Completion::provider)
                                             .field("systemPrompt", &Completion::system_prompt)
                                             .field("userPrompt", &Completion::user_prompt)
                                             .field("temperature", &Completion::temperature)
                                             .field("referenceImageDataUrl", &Completion::reference_image_data_url)
                                             .field("referenceImageMimeType", &Completion::reference_image_mime_type)
                                             .field("referenceImageName", &Completion::reference_image_name);
  return t;
}
// A non-finite temperature is written as null, since JSON has no number for it. A finite one is
// widened from float to double, so an input of 0.1 comes out as about 0.10000000149, and the
// recorded value must show the same rounding.
inline json to_json(const Completion& c) {
  return {{"endpoint", c.endpoint},
          {"apiKey", c.api_key},
          {"model", c.model},
          {"provider", c.provider},
          {"systemPrompt", c.system_prompt},
          {"userPrompt", c.user_prompt},
          {"temperature", c.temperature && std::isfinite(*c.temperature) ? json(static_cast<double>(*c.temperature)) : json(nullptr)},
          {"referenceImageDataUrl", opt(c.reference_image_data_url)},
          {"referenceImageMimeType", opt(c.reference_image_mime_type)},
          {"referenceImageName", opt(c.reference_image_name)}};
}

struct ModelsRequest {
  std::string endpoint, api_key, provider;
};
// No member has a default, so leaving out one of the three fails the read.
inline const sj::Type<ModelsRequest>& models_request_type() {
  static const sj::Type<ModelsRequest> t = sj::record<ModelsRequest>("AssistantModelsRequest")
                                                .field("endpoint", &ModelsRequest::endpoint)
                                                .field("apiKey", &ModelsRequest::api_key)
                                                .field("provider", &ModelsRequest::provider);
  return t;
}
inline json to_json(const ModelsRequest& m) { return {{"endpoint", m.endpoint}, {"apiKey", m.api_key}, {"provider", m.provider}}; }

// text is optional, so a part that carries other members but no text still reads, with text empty.
struct Part {
  std::optional<std::string> text;
};
using Content = std::variant<std::string, std::vector<Part>>;
struct Message {
  Content content;
};
struct Choice {
  Message message;
};
struct ApiResponse {
  std::vector<Choice> choices;
  std::optional<std::string> model;
};
// The readers are given in the order of the variant's alternatives: string is index 0, array is
// index 1. to_json depends on those indexes. The inner record is converted to sj::Type<Part>
// explicitly because it is handed straight to sj::array and not stored in a typed static first.
inline const sj::Type<Content>& content_type() {
  static const sj::Type<Content> t = sj::untagged<Content>(
      "AssistantApiContent", sj::string(), sj::array(sj::Type<Part>(sj::record<Part>("AssistantApiContentPart").field("text", &Part::text))));
  return t;
}
// Built from the inside out: message is needed for choice, and choice for the response. The inner
// types are static too, so they live as long as the outer type that was made from them.
inline const sj::Type<ApiResponse>& api_response_type() {
  static const sj::Type<Message> message = sj::record<Message>("AssistantApiMessage").field("content", &Message::content, content_type());
  static const sj::Type<Choice> choice = sj::record<Choice>("AssistantApiChoice").field("message", &Choice::message, message);
  static const sj::Type<ApiResponse> t = sj::record<ApiResponse>("AssistantApiResponse")
                                              .field("choices", &ApiResponse::choices, sj::array(choice))
                                              .field("model", &ApiResponse::model);
  return t;
}
// Chooses by index: a plain string stays a JSON string, and a list of parts becomes an array of
// objects. std::get throws if the index and the alternative do not agree, so this must follow the
// variant's order.
inline json to_json(const Content& c) {
  if (c.index() == 0) return std::get<0>(c);
  json a = json::array();
  // The double braces make an object with one member. Single braces would make the two-element
  // array ["text", ...].
  for (const auto& p : std::get<1>(c)) a.push_back({{"text", opt(p.text)}});
  return a;
}
inline json to_json(const ApiResponse& r) {
  json choices = json::array();
  // Rebuilds the nesting choice, message, content that the input had, so the structs and these
  // braces must change together.
  for (const auto& c : r.choices) choices.push_back({{"message", {{"content", to_json(c.message.content)}}}});
  return {{"choices", choices}, {"model", opt(r.model)}};
}

struct ApiError {
  std::string message;
};
struct ApiErrorEnvelope {
  ApiError error;
};
// The inner type has to exist before the envelope that uses it. Both levels are required: {} lacks
// error, and {"error":{}} lacks message.
inline const sj::Type<ApiErrorEnvelope>& api_error_type() {
  static const sj::Type<ApiError> e = sj::record<ApiError>("AssistantApiError").field("message", &ApiError::message);
  static const sj::Type<ApiErrorEnvelope> t =
      sj::record<ApiErrorEnvelope>("AssistantApiErrorEnvelope").field("error", &ApiErrorEnvelope::error, e);
  return t;
}
inline json to_json(const ApiErrorEnvelope& e) { return {{"error", {{"message", e.error.message}}}}; }

struct Inner2 {
  uint32_t c = 0;
};
// A list of lists gives error paths with two indexes, such as a.list[0][0].
struct Inner {
  Inner2 b;
  std::vector<std::vector<uint16_t>> list;
};
struct Nested {
  Inner a;
  std::optional<Layout> mode;
};
// The optional enum needs sj::optional around layout_type(), as the enum has no reader type of its
// own that could be found from the field. The nested number list needs none, and becomes empty
// when it is missing.
inline const sj::Type<Nested>& nested_type() {
  static const sj::Type<Inner2> inner2 = sj::record<Inner2>("Inner2").field("c", &Inner2::c);
  static const sj::Type<Inner> inner = sj::record<Inner>("Inner")
                                           .field("b", &Inner::b, inner2)
                                           .field_or("list", &Inner::list, std::vector<std::vector<uint16_t>>{});
  static const sj::Type<Nested> t =
      sj::record<Nested>("Nested").field("a", &Nested::a, inner).field("mode", &Nested::mode, sj::optional(layout_type()));
  return t;
}
// The vectors convert to JSON arrays by themselves, an empty one to []. mode goes through to_json
// because a bare enum would be written as its number.
inline json to_json(const Nested& n) {
  return {{"a", {{"b", {{"c", n.a.b.c}}}, {"list", n.a.list}}}, {"mode", n.mode ? to_json(*n.mode) : json(nullptr)}};
}

// One member for each width, so range edges can be tried side by side: a ends at 65535, b at
// 4294967295 and c at 18446744073709551615. e is the only signed integer.
struct Numbers {
  uint16_t a = 0;
  uint32_t b = 0;
  uint64_t c = 0;
  std::optional<float> d;
  std::optional<int64_t> e;
  std::optional<double> f;
};
// a, b and c must be present; the optional d, e and f may be empty.
inline const sj::Type<Numbers>& numbers_type() {
  static const sj::Type<Numbers> t = sj::record<Numbers>("Numbers")
                                          .field("a", &Numbers::a)
                                          .field("b", &Numbers::b)
                                          .field("c", &Numbers::c)
                                          .field("d", &Numbers::d)
                                          .field("e", &Numbers::e)
                                          .field("f", &Numbers::f);
  return t;
}
inline json to_json(const Numbers& n) {
  return {{"a", n.a}, {"b", n.b}, {"c", n.c}, {"d", n.d ? json(static_cast<double>(*n.d)) : json(nullptr)}, {"e", opt(n.e)}, {"f", opt(n.f)}};
}

// A record with a single required member, the smallest case for both the object form and the array
// form.
struct One {
  uint32_t only = 0;
};
inline const sj::Type<One>& one_type() {
  static const sj::Type<One> t = sj::record<One>("One").field("only", &One::only);
  return t;
}
inline json to_json(const One& o) { return {{"only", o.only}}; }

}  // namespace fixture
