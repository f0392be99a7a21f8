/*
 * Provides helpers for the platform tests: a fresh temporary folder that is removed with its
 * contents when the object goes, path and name builders, and whole-file text reads and writes. It
 * also exports the hook table gTestHooks through VkHostHooksGet. One process-wide counter feeds
 * both TempFolder and UniqueName, so names made within one process differ, while the process id
 * keeps separate runs apart.
 */
#include "test_support.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <process.h>
#define VK_TEST_EXPORT __declspec(dllexport)
static int ProcessId() { return _getpid(); }
#else
#include <unistd.h>
#define VK_TEST_EXPORT __attribute__((visibility("default")))
static int ProcessId() { return static_cast<int>(getpid()); }
#endif

namespace platform::test {

// The version comes first and every hook is null; tests set single fields and put them back.
VkHostHooks gTestHooks = {
    kVkHostHooksVersion, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

namespace {
// Atomic, so concurrent calls never take the same number.
std::atomic<int> gCounter{0};
}  // namespace

TempFolder::TempFolder() {
  std::random_device random;
  // For example, pid 812, random draw 3190552 and counter 0 give "vk-platform-812-3190552-0".
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("vk-platform-" + std::to_string(ProcessId()) + "-" +
                                  std::to_string(random()) + "-" + std::to_string(gCounter++));
  std::filesystem::create_directories(folder);
  // Trailing separators are trimmed, but a path of length one such as "/" is kept.
  path_ = folder.string();
  while (path_.size() > 1 && (path_.back() == '/' || path_.back() == '\\')) path_.pop_back();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Join(std::string_view relative) const {
#ifdef _WIN32
  return path_ + "\\" + std::string(relative);
#else
  return path_ + "/" + std::string(relative);
#endif
}

std::string Backslashed(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::string UniqueName(std::string_view stem) {
  return "$$$VKTEST_" + std::string(stem) + "_" + std::to_string(ProcessId()) + "_" +
         std::to_string(gCounter++) + "$$$";
}

void WriteText(const std::string& path, std::string_view text) {
  // trunc drops any older, longer content; binary keeps "\r\n" byte for byte.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // When the file cannot be opened, nothing is copied, so the result is empty.
  text << in.rdbuf();
  return text.str();
}

}  // namespace platform::test

// The host-hooks entry point that a simulator stand-in exports.
extern "C" VK_TEST_EXPORT const VkHostHooks* VkHostHooksGet() {
  // Returns the address of the one shared table, so a test's changes reach every caller.
  return &platform::test::gTestHooks;
}
