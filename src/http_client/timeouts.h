#pragma once
// The one place that says how long each kind of outgoing request may take in all, and how
// much of a reply it may read. Tests shorten a time limit with set_time_limit_for_tests; the
// product never does.

#include <chrono>
#include <cstddef>

namespace hm::http {

enum class Limit {
  assistant_completion,  // one-shot chat completion: 180 s
  assistant_stream,      // streamed chat completion: 120 s
  assistant_models,      // model list: 30 s
  trusted_fetch,         // documents from the product's site: 15 s
};

std::chrono::milliseconds time_limit(Limit limit);

// The most of a reply body one request reads (`Request::max_body_bytes`): an AI provider's
// one-shot and model-list replies, and a single event of a streamed reply; a document of the
// product's site.
inline constexpr std::size_t kAiReplyBodyLimit = std::size_t{16} << 20;
inline constexpr std::size_t kSiteDocumentBodyLimit = std::size_t{2} << 20;

// Overrides one limit for the rest of the process (tests only).
void set_time_limit_for_tests(Limit limit, std::chrono::milliseconds value);

}  // namespace hm::http
