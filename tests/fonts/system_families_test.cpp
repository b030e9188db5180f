// Which families of a stack the system lacks, against a configuration of our own: one font
// (DejaVu Sans) and a few alias rules, so the answer does not depend on the machine's fonts.

#include "fonts/system_families.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class SystemFamilies : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kFont)) GTEST_SKIP() << kFont << " is not installed (fonts-dejavu-core)";
    dir_ = fs::temp_directory_path() / ("hm-fonts-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(dir_ / "fonts");
    fs::copy_file(kFont, dir_ / "fonts" / kFont.filename());
    const std::string xml =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\"><fontconfig>"
        "<dir>" + (dir_ / "fonts").string() + "</dir><cachedir>" + (dir_ / "cache").string() + "</cachedir>"
        // A metric alias: drawn as DejaVu Sans.
        "<alias binding=\"same\"><family>Metric Twin</family><accept><family>DejaVu Sans</family></accept></alias>"
        // Only weakly accepted: the web view does not take DejaVu Sans for it.
        "<alias><family>Loose Cousin</family><accept><family>DejaVu Sans</family></accept></alias>"
        // Bound to a family that is not there: still an alias the web view may draw with another font.
        "<alias binding=\"same\"><family>Twin Of Nothing</family><accept><family>Not Installed Sans</family></accept></alias>"
        // An installed family put first, however weakly: what the web view then matches is that family.
        "<alias><family>Preferred Elsewhere</family><prefer><family>DejaVu Sans</family></prefer></alias>"
        // A missing family put first, weakly: nothing the web view would take.
        "<alias><family>Preferred Nowhere</family><prefer><family>Not Installed Sans</family></prefer></alias>"
        "</fontconfig>";
    config_ = FcConfigCreate();
    ASSERT_TRUE(FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(xml.c_str()), FcTrue));
    ASSERT_TRUE(FcConfigBuildFonts(config_));
  }
  void TearDown() override {
    if (config_) FcConfigDestroy(config_);
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  fs::path dir_;
  FcConfig* config_ = nullptr;
};

TEST_F(SystemFamilies, ReportsOnlyWhatNeitherAFontNorAStrongRuleGives) {
  const std::vector<std::string> names = {
      "DejaVu Sans", "dejavu sans", "DejaVuSans",  // fontconfig ignores case and blanks
      "Metric Twin",                               // bound "same" to an installed family
      "Loose Cousin",                              // only weakly accepted
      "Twin Of Nothing",                           // bound to a family that is missing
      "Preferred Elsewhere",                       // an installed family put before it
      "Preferred Nowhere",                         // a missing one put before it
      "Segoe UI", "Tahoma", "segoe ui",            // unknown; the second spelling of one is not repeated
      "",
  };
  EXPECT_EQ(hm::fonts::unavailable_families(config_, names),
            (std::vector<std::string>{"Loose Cousin", "Preferred Nowhere", "Segoe UI", "Tahoma"}));
}

TEST(SystemFamilyChecks, AnswerOnTheirOwnThreadFromTheSystemConfiguration) {
  std::promise<std::vector<std::string>> answer;
  const auto caller = std::this_thread::get_id();
  std::thread::id ran_on;
  hm::fonts::check_families({"Harrowmint No Such Family 7f3a"}, [&](std::vector<std::string> missing) {
    ran_on = std::this_thread::get_id();
    answer.set_value(std::move(missing));
  });
  auto future = answer.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(future.get(), std::vector<std::string>{"Harrowmint No Such Family 7f3a"});
  EXPECT_NE(ran_on, caller);
}

}  // namespace
