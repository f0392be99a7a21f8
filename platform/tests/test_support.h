// Helpers shared by the platform tests.
#pragma once

#include <string>
#include <string_view>

#include "platform/host_hooks.h"

namespace platform::test {

// The hooks this test program exports as a host. Every field is null (the system answers) unless
// a test sets it; tests put back what they change.
extern VkHostHooks gTestHooks;

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder in the system's own spelling, without a trailing separator.
  const std::string& path() const { return path_; }
  // The folder followed by `relative` (separators as written).
  std::string Join(std::string_view relative) const;

 private:
  std::string path_;
};

// The path with every '/' turned into '\', as the modules write them.
std::string Backslashed(std::string path);

// An object name of the kind the modules use, unique to this process and call.
std::string UniqueName(std::string_view stem);

void WriteText(const std::string& path, std::string_view text);  // bytes as given
std::string ReadText(const std::string& path);                   // empty when missing

}  // namespace platform::test
