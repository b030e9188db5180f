/*
 * Builds random text by drawing 32-bit words from libsodium, dropping those outside a zone and
 * using the top bits of the rest as an index into the alphabet.
 */
#include "control_state/random_token.h"

#include <sodium.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace hm::control {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

void ensure_sodium() {
  // A function-local static runs the initialisation once, even when several threads arrive
  // together.
  static const bool ready = [] {
    if (sodium_init() < 0) {
      std::fputs("libsodium could not be initialised\n", stderr);
      std::abort();
    }
    return true;
  }();
  (void)ready;
}

}  // namespace

std::string generate_random_token(std::size_t length) {
  ensure_sodium();
  // 62 * 2^26: words at or above it are drawn again, so word >> 26 is uniform over 0..61.
  constexpr uint32_t kZone = 62u << 26;
  std::string out;
  out.reserve(length);
  while (out.size() < length) {
    uint32_t word = randombytes_random();
    // Drops 2^27 of the 2^32 words, one in 32; the largest kept, 62 * 2^26 - 1, gives index 61,
    // the '9'.
    if (word >= kZone) continue;
    out.push_back(kAlphabet[word >> 26]);
  }
  return out;
}

}  // namespace hm::control
