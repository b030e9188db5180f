#pragma once
// The text side of a streamed reply: line endings, event blocks, chunk payloads.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hm::assistant {

// Turns CRLF and CR line ends into LF, also when a CR and its LF arrive in different chunks.
class LineEndingNormalizer {
 public:
  void feed(std::string_view chunk, std::string& out);

 private:
  bool after_cr_ = false;
};

// The joined "data:" payloads of one event block (lines separated by LF); none when empty.
std::optional<std::string> sse_data_lines(std::string_view block);

struct StreamChunk {
  std::string text;
  std::optional<std::string> model;
};
// One event's JSON payload; throws AssistantError "Failed to parse streamed AI response: {}".
StreamChunk parse_stream_chunk(std::string_view data);

// The JSON text of one "assistant-stream:{id}" event, keys in the order requestId, eventType,
// delta, model, error.
std::string stream_event_payload(const std::string& request_id, const char* event_type,
                                 const std::optional<std::string>& delta, const std::optional<std::string>& model);

}  // namespace hm::assistant
