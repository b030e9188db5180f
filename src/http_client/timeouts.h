#pragma once
// The one place that says how long each kind of outgoing request may take in all.
// Tests shorten a limit with set_time_limit_for_tests; the product never does.

#include <chrono>

namespace hm::http {

enum class Limit {
  assistant_completion,  // one-shot chat completion: 180 s
  assistant_stream,      // streamed chat completion: 120 s
  assistant_models,      // model list: 30 s
  trusted_fetch,         // documents from the product's site: 15 s
};

std::chrono::milliseconds time_limit(Limit limit);

// Overrides one limit for the rest of the process (tests only).
void set_time_limit_for_tests(Limit limit, std::chrono::milliseconds value);

}  // namespace hm::http
