/*
 * Follows terminal modes through a byte stream and bounds the output kept while no screen takes
 * it. KeptScreen holds two mode snapshots: shown_, what the screen last had, and cut_, moved
 * forward over the text trim() drops; take() puts the difference between them ahead of the kept
 * text. KeptTail tracks no modes and counts UTF-16 units instead of bytes. Both let text reach
 * twice the limit before trimming, and take() trims to the limit first.
 */
#include "pty/kept_output.h"

#include <cstring>
#include <set>

#include "pty/output_window.h"

namespace hm::pty {

// The parser state lives in members, so a sequence split between two calls continues where it
// stopped. In ground state memchr skips plain text straight to the next ESC.
void ScreenModes::feed(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (state_ == State::ground) {
      const void* esc = std::memchr(p, 0x1B, static_cast<std::size_t>(end - p));
      if (!esc) return;
      p = static_cast<const char*>(esc) + 1;
      state_ = State::escape;
      continue;
    }
    auto c = static_cast<unsigned char>(*p++);
    if (state_ == State::escape) {
      if (c == '[') {
        state_ = State::csi;
        params_.clear();
        private_ = false;
        other_ = false;
        intermediate_ = false;
      } else if (c == '=' || c == '>') {
        keypad_ = c == '=';
        state_ = State::ground;
      } else if (c == 'c') {
        full_reset();
        state_ = State::ground;
      } else if (c != 0x1B) {
        state_ = State::ground;  // another escape sequence: nothing followed here
      }
      continue;
    }
    // A control sequence: parameters, intermediates, one final byte.
    if (c == 0x1B) {
      state_ = State::escape;
    } else if (c == 0x18 || c == 0x1A) {
      state_ = State::ground;  // cancelled
    } else if (c >= 0x30 && c <= 0x3F) {
      // A marker counts only as the first byte, before any parameter.
      if (params_.empty() && !private_ && !other_ && (c == '?' || c == '<' || c == '=' || c == '>')) {
        (c == '?' ? private_ : other_) = true;
      } else if (params_.size() < 64) {
        params_ += static_cast<char>(c);
      }
    } else if (c >= 0x20 && c <= 0x2F) {
      intermediate_ = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      finish_csi(static_cast<char>(c));
      state_ = State::ground;
    }
    // A C0 control inside a sequence is carried out by the screen; the sequence goes on.
  }
}

void ScreenModes::finish_csi(char final) {
  if (intermediate_ || other_) return;
  if (final == 'h' || final == 'l') {
    auto& modes = private_ ? dec_ : ansi_;
    std::size_t start = 0;
    while (start <= params_.size()) {
      std::size_t stop = params_.find(';', start);
      if (stop == std::string::npos) stop = params_.size();
      // At most five digits keeps stoi in range; empty or non-numeric parts are skipped.
      // "?1049;25h" records DEC modes 1049 and 25 as set.
      if (stop > start && stop - start <= 5 && params_.find_first_not_of("0123456789", start) >= stop)
        modes[std::stoi(params_.substr(start, stop - start))] = final == 'h';
      start = stop + 1;
    }
  } else if (final == 'r' && !private_) {
    margins_ = params_;
  }
}

void ScreenModes::full_reset() {
  dec_.clear();
  ansi_.clear();
  keypad_.reset();
  margins_.reset();
  reset_seen_ = true;
}

std::string ScreenModes::change(const ScreenModes& from, const ScreenModes& to) {
  static const ScreenModes defaults;
  // After a full reset the screen is at its defaults, so differences are taken from there and not
  // from the old modes.
  const ScreenModes& a = to.reset_seen_ ? defaults : from;
  std::string out = to.reset_seen_ ? "\x1b" "c" : "";
  auto dec = [](const ScreenModes& s, int n) {
    auto it = s.dec_.find(n);
    return it != s.dec_.end() ? it->second : (n == 7 || n == 25);  // autowrap and the cursor start set
  };
  auto ansi = [](const ScreenModes& s, int n) {
    auto it = s.ansi_.find(n);
    return it != s.ansi_.end() && it->second;
  };
  // The union of both sides, so a mode recorded on one side only is compared with the other's
  // default.
  std::set<int> dec_modes, ansi_modes;
  for (const auto* s : {&a, &to}) {
    for (const auto& [n, on] : s->dec_) dec_modes.insert(n);
    for (const auto& [n, on] : s->ansi_) ansi_modes.insert(n);
  }
  auto emit = [&out](bool is_private, int n, bool on) {
    out += is_private ? "\x1b[?" : "\x1b[";
    out += std::to_string(n);
    out += on ? 'h' : 'l';
  };
  // The alternate screen first (leaving before entering), since what follows applies to the
  // screen then shown.
  const int alternate[] = {47, 1047, 1049};
  // Going from 47 set to 1049 set gives "?47l", then "?1049h".
  for (bool on : {false, true})
    for (int n : alternate)
      if (dec_modes.count(n) && dec(a, n) != dec(to, n) && dec(to, n) == on) emit(true, n, on);
  for (int n : dec_modes)
    if (n != 47 && n != 1047 && n != 1049 && dec(a, n) != dec(to, n)) emit(true, n, dec(to, n));
  for (int n : ansi_modes)
    if (ansi(a, n) != ansi(to, n)) emit(false, n, ansi(to, n));
  if (a.keypad_.value_or(false) != to.keypad_.value_or(false)) out += to.keypad_.value_or(false) ? "\x1b=" : "\x1b>";
  // The scroll region moves the cursor home: its place is kept around it.
  if (a.margins_.value_or("") != to.margins_.value_or("")) out += "\x1b" "7\x1b[" + to.margins_.value_or("") + "r\x1b" "8";
  return out;
}

void KeptScreen::start(const ScreenModes& shown) {
  shown_ = shown;
  // Only a reset that comes after this point may put ESC c into the catch-up text.
  shown_.clear_reset_seen();
  cut_ = shown_;
  text_.clear();
  dropped_any_ = false;
}

void KeptScreen::add(std::string_view text) {
  text_.append(text);
  // Trimmed in steps: each byte is moved at most once more.
  if (text_.size() > 2 * limit_) trim(limit_);
}

// Drops at least the excess, so at most `keep` bytes stay. With keep 4, "ab\ncd\nef" has cut 4,
// finds the newline at 5 and keeps "ef". With no newline that leaves text after it, the cut moves
// past UTF-8 continuation bytes so that no character is split.
void KeptScreen::trim(std::size_t keep) {
  if (text_.size() <= keep) return;
  std::size_t cut = text_.size() - keep;
  std::size_t newline = text_.find('\n', cut);
  if (newline != std::string::npos && newline + 1 < text_.size()) {
    cut = newline + 1;  // what is kept starts at a line
  } else {
    while (cut < text_.size() && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) ++cut;
  }
  // Must run before the erase: the view points into text_, and these modes are lost with the
  // bytes.
  cut_.feed(std::string_view(text_.data(), cut));
  text_.erase(0, cut);
  dropped_ += cut;
  dropped_any_ = true;
}

// If nothing was dropped, no mode prefix is needed, as the kept text still carries its own
// sequences. The snapshots are not moved over the text handed out, so start() has to come before
// keeping begins again.
std::string KeptScreen::take() {
  trim(limit_);
  std::string out = dropped_any_ ? ScreenModes::change(shown_, cut_) : std::string();
  out += text_;
  text_.clear();
  text_.shrink_to_fit();
  dropped_any_ = false;
  return out;
}

void KeptTail::add(std::string_view text) {
  text_.append(text);
  units_ += utf16_length(text);
  if (units_ > 2 * limit_) trim(limit_);
}

// Drops whole characters, so a surrogate pair can take one unit more than asked. With keep 3 and
// characters of 1, 2, 1 and 1 units, drop is 2, but 3 units go and 2 stay; skipped_ grows by the
// real 3.
void KeptTail::trim(uint64_t keep) {
  if (units_ <= keep) return;
  const uint64_t drop = units_ - keep;
  std::size_t at = 0;
  uint64_t dropped = 0;
  while (at < text_.size() && dropped < drop) {
    auto c = static_cast<unsigned char>(text_[at]);
    std::size_t length = c < 0xC0 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    dropped += c >= 0xF0 ? 2 : 1;
    at = std::min(text_.size(), at + length);
  }
  text_.erase(0, at);
  units_ -= dropped;
  skipped_ += dropped;
}

KeptTail::Taken KeptTail::take() {
  trim(limit_);
  Taken taken{std::move(text_), skipped_};
  text_.clear();
  units_ = 0;
  skipped_ = 0;
  return taken;
}

}  // namespace hm::pty
