// The page bridge's message decoding on arbitrary bytes: it never throws, a call it
// accepts has the shape the dispatcher relies on, and a refusal always says why.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/bridge_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  hm::host::DecodedBridgeMessage out;
  try {
    out = hm::host::decode_bridge_message(text);
  } catch (...) {
    std::abort();
  }
  if (out.message) {
    if (!out.error.empty()) std::abort();
    if (!out.message->args.is_object()) std::abort();
    if (out.message->bytes_payload && !out.message->args.empty()) std::abort();
    // What the dispatcher and the event queue do with accepted arguments.
    (void)out.message->args.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if (out.error.rfind("invalid bridge message: ", 0) != 0) {
    std::abort();
  }
  return 0;
}
