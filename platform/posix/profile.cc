// The profile functions on POSIX: the file read whole and handed to the INI rules; writes go to a
// temporary file beside the target and are renamed over it.
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>

#include "platform/ini.h"
#include "platform/paths.h"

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

// A new temporary file beside `resolved`, created with the mode a new file gets (0666 less the
// umask). -1 on failure.
int CreateTemporary(const std::string& resolved, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    temp = resolved + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()) + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteWhole(const std::string& resolved, const std::string& text) {
  std::string temp;
  int fd = CreateTemporary(resolved, temp);
  if (fd < 0) return false;
  // A rewritten file keeps its permissions.
  struct stat info;
  if (::stat(resolved.c_str(), &info) == 0) ::fchmod(fd, info.st_mode & 07777);
  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (left > 0) {
    ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      ok = false;
      break;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  ok = ok && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && std::rename(temp.c_str(), resolved.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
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
  return WriteWhole(resolved, *updated);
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
