/*
 * Reads the JSON bodies of the control routes into typed records, or produces the complete refusal
 * to send back. Each record has one static description that ties JSON keys to members.
 * read_request_body picks the description by its template argument, runs the strict reader with
 * it, and passes a reader error to body_refusal, which chooses the status. The templates are
 * defined here and not in the header, so the instantiations at the end are what other source files
 * link against.
 */
#include "control_api/requests.h"

#include "strict_json/strict_json.h"

namespace hm::control_api {

namespace sj = hm::strict_json;

const char* layout_mode_name(ControlLayoutMode mode) {
  switch (mode) {
    case ControlLayoutMode::horizontal: return "horizontal";
    case ControlLayoutMode::vertical: return "vertical";
    case ControlLayoutMode::grid: return "grid";
  }
  // Reached only by a value outside the three enumerators, such as one cast from an integer. The
  // switch has no default, so a compiler can warn when a new mode is not handled.
  return "horizontal";
}

const sj::Type<ControlLayoutMode>& layout_mode_type() {
  // These strings must stay the same as those in layout_mode_name, or a mode written out by name
  // could not be read back.
  static const auto t = sj::enumeration<ControlLayoutMode>("ControlLayoutMode", {{"horizontal", ControlLayoutMode::horizontal},
                                                                                 {"vertical", ControlLayoutMode::vertical},
                                                                                 {"grid", ControlLayoutMode::grid}});
  return t;
}

namespace {

// Declared without a general body, so a request type needs its own specialization below before
// read_request_body can be built for it. The specializations name no template argument: it is
// deduced from the return type.
template <typename Record>
const sj::Type<Record>& record_type();

template <>
const sj::Type<ControlSendRequest>& record_type() {
  using R = ControlSendRequest;
  // The keys are the camelCase names clients send, the members their snake_case counterparts. The
  // static is built on the first call and lives until the program ends, so the returned reference
  // stays valid.
  static const sj::Type<R> t = sj::record<R>("ControlSendRequest")
                                   .field("text", &R::text)
                                   .field("payloadBase64", &R::payload_base64)
                                   .field("delivery", &R::delivery)
                                   .field("delayMs", &R::delay_ms)
                                   .field_or("enter", &R::enter, false);
  return t;
}

template <>
const sj::Type<ControlRunRequest>& record_type() {
  using R = ControlRunRequest;
  // enter falls back to true here but to false for a send request: a run is expected to execute
  // its command. The fallbacks repeat the member initializers in the header, so change both
  // together.
  static const sj::Type<R> t = sj::record<R>("ControlRunRequest")
                                   .field("text", &R::text)
                                   .field("payloadBase64", &R::payload_base64)
                                   .field("delivery", &R::delivery)
                                   .field("delayMs", &R::delay_ms)
                                   .field_or("enter", &R::enter, true)
                                   .field("chars", &R::chars)
                                   .field("quietMs", &R::quiet_ms)
                                   .field("maxWaitMs", &R::max_wait_ms)
                                   .field("intervalMs", &R::interval_ms)
                                   .field("waitForText", &R::wait_for_text)
                                   .field_or("ignoreCase", &R::ignore_case, false);
  return t;
}

template <>
const sj::Type<ControlKeyRequest>& record_type() {
  static const sj::Type<ControlKeyRequest> t =
      sj::record<ControlKeyRequest>("ControlKeyRequest").field("key", &ControlKeyRequest::key);
  return t;
}

template <>
const sj::Type<ControlCreateTabRequest>& record_type() {
  using R = ControlCreateTabRequest;
  static const sj::Type<R> t = sj::record<R>("ControlCreateTabRequest")
                                   .field("name", &R::name)
                                   .field("shell", &R::shell)
                                   .field("cwd", &R::cwd);
  return t;
}

template <>
const sj::Type<ControlRenameTabRequest>& record_type() {
  static const sj::Type<ControlRenameTabRequest> t =
      sj::record<ControlRenameTabRequest>("ControlRenameTabRequest").field("name", &ControlRenameTabRequest::name);
  return t;
}

template <>
const sj::Type<ControlOpenLayoutRequest>& record_type() {
  using R = ControlOpenLayoutRequest;
  // layout gets its description passed in explicitly, because the enum's accepted names are
  // defined by layout_mode_type.
  static const sj::Type<R> t = sj::record<R>("ControlOpenLayoutRequest")
                                   .field("names", &R::names)
                                   .field("layout", &R::layout, layout_mode_type())
                                   .field("columns", &R::columns)
                                   .field("shell", &R::shell)
                                   .field("cwd", &R::cwd);
  return t;
}

template <>
const sj::Type<ControlPresetRunRequest>& record_type() {
  using R = ControlPresetRunRequest;
  static const sj::Type<R> t =
      sj::record<R>("ControlPresetRunRequest").field("label", &R::label).field("tab", &R::tab);
  return t;
}

}  // namespace

// Category data means the JSON was readable but did not fit the record, which gives 422 and a
// message with the path to the value. Every other category gives 400 and the message without a
// path.
BodyRefusal body_refusal(const sj::Error& error) {
  if (error.category == sj::Category::data)
    return {422, "Failed to deserialize the JSON body into the target type: " + error.text_with_path()};
  return {400, "Failed to parse the request body as JSON: " + error.text()};
}

template <typename Record>
std::variant<Record, BodyRefusal> read_request_body(std::string_view body) {
  // The string view only has to stay valid during this call as far as the refusal goes, since
  // BodyRefusal owns its text.
  auto read = sj::read(record_type<Record>(), body);
  if (!read) return body_refusal(read.error());
  return std::move(read).value();
}

// One line per record type. A new request type needs a specialization of record_type above and a
// line here; without the line, its callers in other source files fail to link.
template std::variant<ControlSendRequest, BodyRefusal> read_request_body<ControlSendRequest>(std::string_view);
template std::variant<ControlRunRequest, BodyRefusal> read_request_body<ControlRunRequest>(std::string_view);
template std::variant<ControlKeyRequest, BodyRefusal> read_request_body<ControlKeyRequest>(std::string_view);
template std::variant<ControlCreateTabRequest, BodyRefusal> read_request_body<ControlCreateTabRequest>(
    std::string_view);
template std::variant<ControlRenameTabRequest, BodyRefusal> read_request_body<ControlRenameTabRequest>(
    std::string_view);
template std::variant<ControlOpenLayoutRequest, BodyRefusal> read_request_body<ControlOpenLayoutRequest>(
    std::string_view);
template std::variant<ControlPresetRunRequest, BodyRefusal> read_request_body<ControlPresetRunRequest>(
    std::string_view);

}  // namespace hm::control_api
