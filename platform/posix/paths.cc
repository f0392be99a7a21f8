// Windows-style paths on a case-sensitive file system: separators normalised, and each existing
// component looked up without regard to case.
#include "platform/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/whole_file.h"

namespace platform {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool Stat(const std::string& path, struct stat& info) { return ::stat(path.c_str(), &info) == 0; }

// The entry of `folder` that matches `name` without regard to case: the exact spelling when it
// exists, else the first match in byte order (so the answer does not depend on directory order).
// Empty when there is none.
std::string MatchEntry(const std::string& folder, const std::string& name) {
  std::string candidate = folder.empty()         ? name
                          : folder.back() == '/' ? folder + name
                                                 : folder + "/" + name;
  struct stat info;
  if (::lstat(candidate.c_str(), &info) == 0) return name;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return {};
  std::string best;
  while (dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (best.empty() || best.compare(entry->d_name) > 0) best = entry->d_name;
  }
  ::closedir(dir);
  return best;
}

}  // namespace

std::string ResolvePath(std::string_view path) {
  std::vector<std::string> components;
  std::string current;
  for (char c : path) {
    if (IsSeparator(c)) {
      if (!current.empty()) components.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) components.push_back(std::move(current));

  bool absolute = !path.empty() && IsSeparator(path.front());
  bool trailing = !path.empty() && IsSeparator(path.back()) && !components.empty();
  std::string result = absolute ? "/" : "";
  bool existing = true;  // every component so far exists, so the next one can be looked up
  for (std::size_t i = 0; i < components.size(); ++i) {
    std::string name = components[i];
    if (existing && name != "." && name != "..") {
      std::string match = MatchEntry(result, name);
      if (match.empty()) {
        existing = false;
      } else {
        name = std::move(match);
      }
    }
    if (!result.empty() && result.back() != '/') result += '/';
    result += name;
  }
  if (trailing) result += '/';
  return result;
}

bool FileExists(std::string_view path) {
  struct stat info;
  return Stat(ResolvePath(path), info) && S_ISREG(info.st_mode);
}

bool FolderExists(std::string_view path) {
  struct stat info;
  return Stat(ResolvePath(path), info) && S_ISDIR(info.st_mode);
}

bool PathExists(std::string_view path) {
  struct stat info;
  return Stat(ResolvePath(path), info);
}

std::FILE* OpenFile(std::string_view path, const char* mode) {
  if (mode == nullptr) return nullptr;
  return std::fopen(ResolvePath(path).c_str(), mode);
}

bool FlushFile(std::FILE* file) {
  if (file == nullptr || std::fflush(file) != 0) return false;
  int result;
  do {
    result = ::fsync(::fileno(file));
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

bool SaveFileWhole(std::string_view path, std::string_view bytes) {
  // A path that ends in a separator names no file.
  if (path.empty() || IsSeparator(path.back())) return false;
  try {
    return WriteFileWhole(std::filesystem::path(ResolvePath(path)), bytes);
  } catch (...) {  // memory exhausted: nothing was replaced
    return false;
  }
}

bool ReplaceFile(std::string_view from, std::string_view to) {
  return std::rename(ResolvePath(from).c_str(), ResolvePath(to).c_str()) == 0;
}

bool RemoveFile(std::string_view path) { return ::unlink(ResolvePath(path).c_str()) == 0; }

bool CreateFolder(std::string_view path) {
  std::string resolved = ResolvePath(path);
  if (::mkdir(resolved.c_str(), 0777) == 0) return true;
  struct stat info;
  return errno == EEXIST && Stat(resolved, info) && S_ISDIR(info.st_mode);
}

}  // namespace platform
