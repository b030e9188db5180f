#include "fonts/system_families.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <utility>

namespace hm::fonts {

namespace {

// fontconfig's own comparison of family names: ASCII case and blanks do not count.
std::string family_key(const char* name) {
  std::string key;
  for (const char* c = name; *c; ++c) {
    if (*c == ' ') continue;
    key.push_back(*c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c);
  }
  return key;
}

std::unordered_set<std::string> installed_families(FcConfig* config) {
  std::unordered_set<std::string> keys;
  for (FcSetName set : {FcSetSystem, FcSetApplication}) {
    FcFontSet* fonts = FcConfigGetFonts(config, set);
    if (!fonts) continue;
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* family = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
        keys.insert(family_key(reinterpret_cast<const char*>(family)));
    }
  }
  return keys;
}

// Whether a rule of the configuration speaks for `name`: puts an installed family before it,
// or binds another family to it more than weakly (a metric alias: the web view draws Arial
// with a font of such a family even when only a weakly bound one is installed, so any such
// rule keeps the name).
bool aliased(FcConfig* config, const std::string& name, const std::unordered_set<std::string>& installed) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return true;  // cannot tell: keep it
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  const std::string own = family_key(name.c_str());
  bool found = false;
  FcValue value;
  FcValueBinding binding;
  for (int n = 0; !found && FcPatternGetWithBinding(pattern, FC_FAMILY, n, &value, &binding) == FcResultMatch; ++n) {
    if (value.type != FcTypeString) continue;
    const std::string key = family_key(reinterpret_cast<const char*>(value.u.s));
    if (key == own) continue;
    found = binding != FcValueBindingWeak || (n == 0 && installed.count(key) > 0);
  }
  FcPatternDestroy(pattern);
  return found;
}

struct Job {
  std::vector<std::string> names;
  std::function<void(std::vector<std::string>)> done;
};

class Checker {
 public:
  static Checker& instance() {
    static Checker* checker = new Checker;  // lives until the process ends, like its thread
    return *checker;
  }

  void start() {
    std::lock_guard lock(mutex_);
    if (started_) return;
    started_ = true;
    std::thread([this] { run(); }).detach();
  }

  void post(Job job) {
    {
      std::lock_guard lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    start();
    ready_.notify_one();
  }

 private:
  void run() {
    // Loads the configuration and the font caches now, before the first question.
    FcConfig* config = FcConfigReference(nullptr);
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !jobs_.empty(); });
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      job.done(config ? unavailable_families(config, job.names) : std::vector<std::string>{});
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  bool started_ = false;
};

}  // namespace

std::vector<std::string> unavailable_families(FcConfig* config, const std::vector<std::string>& names) {
  const std::unordered_set<std::string> installed = installed_families(config);
  std::unordered_set<std::string> seen;
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    std::string key = family_key(name.c_str());
    if (key.empty() || !seen.insert(key).second) continue;
    if (installed.count(key) > 0 || aliased(config, name, installed)) continue;
    missing.push_back(name);
  }
  return missing;
}

void start_family_checks() { Checker::instance().start(); }

void check_families(std::vector<std::string> names, std::function<void(std::vector<std::string>)> done) {
  Checker::instance().post({std::move(names), std::move(done)});
}

}  // namespace hm::fonts
