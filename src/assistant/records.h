#pragma once
// The records the page sends with every assistant call, the provider's reply records,
// and the checks and readers around them.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "strict_json/strict_json.h"

namespace hm::assistant {

// A failure of an assistant command; its text is answered to the page unchanged.
struct AssistantError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct AssistantCompletionRequest {
  std::string endpoint;
  std::string api_key;
  std::string model;
  std::string provider;
  std::string system_prompt;
  std::string user_prompt;
  std::optional<float> temperature;
  std::optional<std::string> reference_image_data_url;
  std::optional<std::string> reference_image_mime_type;  // carried, not sent
  std::optional<std::string> reference_image_name;       // carried, not sent
};

struct AssistantModelsRequest {
  std::string endpoint;
  std::string api_key;
  std::string provider;
};

struct AssistantApiContentPart {
  std::optional<std::string> text;
};
using AssistantApiContent = std::variant<std::string, std::vector<AssistantApiContentPart>>;

struct AssistantApiMessage {
  AssistantApiContent content;
};
struct AssistantApiChoice {
  AssistantApiMessage message;
};
struct AssistantApiResponse {
  std::vector<AssistantApiChoice> choices;
  std::optional<std::string> model;
};
struct AssistantApiError {
  std::string message;
};
struct AssistantApiErrorEnvelope {
  AssistantApiError error;
};

// Records of one streamed event's payload.
struct AssistantStreamDelta {
  std::optional<AssistantApiContent> content;
};
struct AssistantStreamChoice {
  std::optional<AssistantStreamDelta> delta;
  std::optional<AssistantApiMessage> message;
  std::optional<std::string> text;
  std::optional<std::string> finish_reason;
};
struct AssistantStreamApiResponse {
  std::vector<AssistantStreamChoice> choices;
  std::optional<std::string> model;
};

const strict_json::Type<AssistantCompletionRequest>& completion_request_type();
const strict_json::Type<AssistantModelsRequest>& models_request_type();
const strict_json::Type<AssistantApiResponse>& api_response_type();
const strict_json::Type<AssistantApiErrorEnvelope>& api_error_envelope_type();
const strict_json::Type<AssistantStreamApiResponse>& stream_response_type();

// The text of a content: a string as it is; the parts' texts joined with "\n".
std::string join_content_parts(const AssistantApiContent& content);

// The body readers; only white space may follow the value.
strict_json::Result<AssistantApiResponse> parse_assistant_response(std::string_view text);
strict_json::Result<AssistantApiErrorEnvelope> parse_assistant_error(std::string_view text);

// Checks endpoint, key and (when `model_required`) model are not blank; throws AssistantError.
void validate_assistant_request(std::string_view endpoint, std::string_view api_key,
                                std::optional<std::string_view> model);

}  // namespace hm::assistant
