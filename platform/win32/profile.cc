// The profile functions on Win32 are the system's own.
#include "platform/profile.h"

#include <cstdio>
#include <vector>

#include "windows_api.h"

namespace platform {
namespace {

// The system looks for a file named without a folder in the Windows folder; our callers mean the
// current folder, as on POSIX, so the name is made full first.
std::string FullPath(const char* file) {
  if (file == nullptr) return {};
  char buffer[MAX_PATH * 4];
  DWORD length = ::GetFullPathNameA(file, sizeof buffer, buffer, nullptr);
  if (length == 0 || length >= sizeof buffer) return file;
  return std::string(buffer, length);
}

}  // namespace

uint32_t GetProfileString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, uint32_t size, const char* file) {
  if (size == 0 || buffer == nullptr) return 0;
  return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, size,
                                    FullPath(file).c_str());
}

uint32_t GetProfileInt(const char* section, const char* key, int32_t defaultValue,
                       const char* file) {
  return ::GetPrivateProfileIntA(section, key, defaultValue, FullPath(file).c_str());
}

bool WriteProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (file == nullptr) return false;
  return ::WritePrivateProfileStringA(section, key, value, FullPath(file).c_str()) != 0;
}

ini::Document ReadProfileDocument(const char* file) {
  if (file == nullptr) return ini::Document();
  std::FILE* stream = std::fopen(FullPath(file).c_str(), "rb");
  if (stream == nullptr) return ini::Document();
  std::string text;
  char chunk[4096];
  std::size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, stream)) > 0) text.append(chunk, count);
  const bool failed = std::ferror(stream) != 0;
  std::fclose(stream);
  return failed ? ini::Document() : ini::Document(text);
}

std::string ProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::string_view file) {
  std::string sectionText(section), keyText(key), defaultText(defaultValue), fileText(file);
  std::vector<char> buffer(1024);
  for (;;) {
    uint32_t length =
        GetProfileString(sectionText.c_str(), keyText.c_str(), defaultText.c_str(), buffer.data(),
                         static_cast<uint32_t>(buffer.size()), fileText.c_str());
    // A cut value answers size - 1: ask again with more room.
    if (length + 1 < buffer.size() || buffer.size() >= (1u << 24)) {
      return std::string(buffer.data(), length);
    }
    buffer.resize(buffer.size() * 4);
  }
}

}  // namespace platform
