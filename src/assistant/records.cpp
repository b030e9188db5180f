/*
 * Describes the page's requests and the provider's replies as strict_json types, and holds the
 * readers and checks built on them. Each type is a function-local static, built on first use and
 * handed out by reference, so its callers share one description. Larger types are put together
 * from smaller ones: content sits in a message, a message in a choice, a choice in a response.
 * Whole bodies go through the parse functions here, while the type for streamed events is handed
 * out for use elsewhere.
 */
#include "assistant/records.h"

#include "text/white_space.h"

namespace hm::assistant {

namespace sj = hm::strict_json;

const sj::Type<AssistantCompletionRequest>& completion_request_type() {
  using R = AssistantCompletionRequest;
  // The quoted names are the keys the page sends. Renaming a member leaves that format alone, but
  // changing a string breaks it.
  static const sj::Type<R> t = sj::record<R>("AssistantCompletionRequest")
                                   .field("endpoint", &R::endpoint)
                                   .field("apiKey", &R::api_key)
                                   .field("model", &R::model)
                                   .field("provider", &R::provider)
                                   .field("systemPrompt", &R::system_prompt)
                                   .field("userPrompt", &R::user_prompt)
                                   .field("temperature", &R::temperature)
                                   .field("referenceImageDataUrl", &R::reference_image_data_url)
                                   .field("referenceImageMimeType", &R::reference_image_mime_type)
                                   .field("referenceImageName", &R::reference_image_name);
  return t;
}

const sj::Type<AssistantModelsRequest>& models_request_type() {
  using R = AssistantModelsRequest;
  static const sj::Type<R> t = sj::record<R>("AssistantModelsRequest")
                                   .field("endpoint", &R::endpoint)
                                   .field("apiKey", &R::api_key)
                                   .field("provider", &R::provider);
  return t;
}

namespace {

// A content is either a string or an array of parts; the shape of the JSON value itself decides
// which alternative of the variant is held.
const sj::Type<AssistantApiContent>& content_type() {
  static const sj::Type<AssistantApiContentPart> part =
      sj::record<AssistantApiContentPart>("AssistantApiContentPart").field("text", &AssistantApiContentPart::text);
  static const sj::Type<AssistantApiContent> t =
      sj::untagged<AssistantApiContent>("AssistantApiContent", sj::string(), sj::array(part));
  return t;
}

const sj::Type<AssistantApiMessage>& message_type() {
  static const sj::Type<AssistantApiMessage> t =
      sj::record<AssistantApiMessage>("AssistantApiMessage").field("content", &AssistantApiMessage::content, content_type());
  return t;
}

}  // namespace

const sj::Type<AssistantApiResponse>& api_response_type() {
  static const sj::Type<AssistantApiChoice> choice =
      sj::record<AssistantApiChoice>("AssistantApiChoice").field("message", &AssistantApiChoice::message, message_type());
  static const sj::Type<AssistantApiResponse> t = sj::record<AssistantApiResponse>("AssistantApiResponse")
                                                      .field("choices", &AssistantApiResponse::choices, sj::array(choice))
                                                      .field("model", &AssistantApiResponse::model);
  return t;
}

// The message must sit in an error object. A body of another shape, such as an error given as a
// plain string, fails to parse, and the caller falls back to its own text.
const sj::Type<AssistantApiErrorEnvelope>& api_error_envelope_type() {
  static const sj::Type<AssistantApiError> error =
      sj::record<AssistantApiError>("AssistantApiError").field("message", &AssistantApiError::message);
  static const sj::Type<AssistantApiErrorEnvelope> t =
      sj::record<AssistantApiErrorEnvelope>("AssistantApiErrorEnvelope").field("error", &AssistantApiErrorEnvelope::error, error);
  return t;
}

const sj::Type<AssistantStreamApiResponse>& stream_response_type() {
  static const sj::Type<AssistantStreamDelta> delta = sj::record<AssistantStreamDelta>("AssistantStreamDelta")
                                                          .field("content", &AssistantStreamDelta::content,
                                                                 sj::optional(content_type()));
  // delta, message and text are three places where a provider may put its text; each is optional,
  // and parse_stream_chunk joins those present.
  static const sj::Type<AssistantStreamChoice> choice =
      sj::record<AssistantStreamChoice>("AssistantStreamChoice")
          .field("delta", &AssistantStreamChoice::delta, sj::optional(delta))
          .field("message", &AssistantStreamChoice::message, sj::optional(message_type()))
          .field("text", &AssistantStreamChoice::text)
          .field("finish_reason", &AssistantStreamChoice::finish_reason);
  static const sj::Type<AssistantStreamApiResponse> t =
      sj::record<AssistantStreamApiResponse>("AssistantStreamApiResponse")
          .field("choices", &AssistantStreamApiResponse::choices, sj::array(choice))
          .field("model", &AssistantStreamApiResponse::model);
  return t;
}

std::string join_content_parts(const AssistantApiContent& content) {
  if (const auto* s = std::get_if<std::string>(&content)) return *s;
  std::string out;
  // A flag and not out.empty() marks the first text, so an empty one still counts: the texts ""
  // and "a" give a newline followed by a.
  bool first = true;
  for (const auto& part : std::get<std::vector<AssistantApiContentPart>>(content)) {
    // A part without text adds no newline either: "a", a part without text, and "b" give just two
    // lines, a and b.
    if (!part.text) continue;
    if (!first) out += '\n';
    out += *part.text;
    first = false;
  }
  return out;
}

sj::Result<AssistantApiResponse> parse_assistant_response(std::string_view text) {
  return sj::read(api_response_type(), text);
}

sj::Result<AssistantApiErrorEnvelope> parse_assistant_error(std::string_view text) {
  return sj::read(api_error_envelope_type(), text);
}

// Throws at the first blank field, in the order endpoint, key, model, so one message is reported
// even if several are blank. nullopt skips the model test; a model that is present but blank fails
// it.
void validate_assistant_request(std::string_view endpoint, std::string_view api_key,
                                std::optional<std::string_view> model) {
  if (hm::text::is_blank(endpoint)) throw AssistantError("Assistant endpoint is empty.");
  if (hm::text::is_blank(api_key)) throw AssistantError("Assistant API key is empty.");
  if (model && hm::text::is_blank(*model)) throw AssistantError("Assistant model is empty.");
}

}  // namespace hm::assistant
