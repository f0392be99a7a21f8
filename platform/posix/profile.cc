// The profile functions on POSIX: the file read whole and handed to the INI rules; a changed file
// is written whole by the one whole-file writer (whole_file.h).
#include "platform/profile.h"

#include <cstdio>
#include <mutex>
#include <optional>

#include "platform/ini.h"
#include "platform/paths.h"
#include "platform/whole_file.h"

namespace platform {
namespace {

// The file's text; nullopt when it cannot be read (missing).
std::optional<std::string> ReadText(const std::string& resolved) {
  std::FILE* file = std::fopen(resolved.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  std::string text;
  char chunk[4096];
  std::size_t count;
  while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
  bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return text;
}

std::string ReadTextOrEmpty(const char* file) {
  if (file == nullptr) return {};
  return ReadText(ResolvePath(file)).value_or(std::string());
}

// Serialises read-modify-write cycles of this copy of the library, so two threads writing keys of
// one file do not lose each other's change.
std::mutex& WriteMutex() {
  static std::mutex mutex;
  return mutex;
}

}  // namespace

uint32_t GetProfileString(const char* section, const char* key, const char* defaultValue,
                          char* buffer, uint32_t size, const char* file) {
  return ini::GetString(ReadTextOrEmpty(file), section, key, defaultValue, buffer, size);
}

uint32_t GetProfileInt(const char* section, const char* key, int32_t defaultValue,
                       const char* file) {
  return ini::GetInt(ReadTextOrEmpty(file), section, key, defaultValue);
}

bool WriteProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (file == nullptr) return false;
  // All three null only asks the system to flush its cache; there is none here.
  if (section == nullptr) return key == nullptr && value == nullptr;
  std::lock_guard<std::mutex> lock(WriteMutex());
  std::string resolved = ResolvePath(file);
  std::optional<std::string> text = ReadText(resolved);
  std::optional<std::string> updated =
      ini::Write(text.value_or(std::string()), section, key, value);
  if (!updated) return true;  // the file already says so
  return WriteFileWhole(resolved, *updated);
}

ini::Document ReadProfileDocument(const char* file) {
  return ini::Document(ReadTextOrEmpty(file));
}

std::string ProfileString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::string_view file) {
  std::string text = ReadText(ResolvePath(file)).value_or(std::string());
  std::optional<std::string> value = ini::GetValue(text, section, key);
  if (value) return *value;
  return std::string(ini::DefaultAsRead(defaultValue));
}

}  // namespace platform
