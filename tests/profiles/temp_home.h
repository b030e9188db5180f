/*
 * Points HOME at a new directory under /tmp before each test, then restores the old value and
 * deletes the directory. home and base stay empty until SetUp has run, so a fixture overriding it
 * must call it first.
 */
#pragma once
// A fresh HOME for each test: the real ~/.harrowmint is never touched.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class TempHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // Left empty when HOME was unset, so TearDown unsets it again.
    if (const char* h = ::getenv("HOME")) saved_home_ = h;
    char tmpl[] = "/tmp/hm-home-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    home = tmpl;
    ::setenv("HOME", home.c_str(), 1);
    base = home / ".harrowmint";
  }
  void TearDown() override {
    if (saved_home_)
      ::setenv("HOME", saved_home_->c_str(), 1);
    else
      ::unsetenv("HOME");
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }

  static std::string read(const std::filesystem::path& p) {
    // A file that cannot be opened reads as "", just like an empty one.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void put(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static mode_t mode_of(const std::filesystem::path& p) {
    struct stat st {};
    // lstat does not follow a symlink: the mode is the link's own.
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
  }
  std::filesystem::path profile(const std::string& name) const { return base / "profiles" / name; }

  std::filesystem::path home;
  std::filesystem::path base;

 private:
  std::optional<std::string> saved_home_;
};

// The text of the exception `fn` throws, or "<no error>".
template <typename Fn>
std::string error_of(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    // Anything not derived from std::exception passes through to the caller.
    return e.what();
  }
  return "<no error>";
}
