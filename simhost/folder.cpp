// The simulator folder: the folder of the simulator's executable as the modules see it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "simhost/host.h"

namespace fs = std::filesystem;

namespace simhost {

// Tries up to 100 random "simhost-%08x" names in the system temp folder. create_directory is false
// for a name that already exists, so a collision just tries again. If every attempt fails, folder_
// and folderIsTemporary_ stay as they were.
void Host::MakeTemporaryFolder() {
  std::random_device rd;
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "simhost-%08x", static_cast<unsigned>(rd()));
    fs::path p = fs::temp_directory_path(ec) / name;
    if (fs::create_directory(p, ec)) {
      folder_ = p.string();
      folderIsTemporary_ = true;
      return;
    }
  }
}

void Host::RemoveTemporaryFolder() {
  // Only a folder this host made itself is removed, and only when KeepFolder(true) was not called.
  if (!folderIsTemporary_ || keepFolder_) return;
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

bool Host::SetFolder(const std::string& nativePath, std::string* error) {
  std::error_code ec;
  fs::create_directories(nativePath, ec);
  if (!fs::is_directory(nativePath, ec)) {
    if (error) *error = "cannot use folder " + nativePath;
    return false;
  }
  std::lock_guard lock(mutex_);
  // The earlier temporary folder goes before it is replaced. A folder given here is never removed,
  // because folderIsTemporary_ ends false.
  RemoveTemporaryFolder();
  folder_ = fs::absolute(nativePath, ec).lexically_normal().string();
  // Trailing separators are stripped so that the appended "\\sim.exe" is never doubled. The size
  // check keeps a lone root "/".
  while (folder_.size() > 1 && (folder_.back() == '/' || folder_.back() == '\\')) {
    folder_.pop_back();
  }
  folderIsTemporary_ = false;
  return true;
}

std::string Host::PathBelowFolder(std::string_view relative) const {
  std::string r(relative);
#if !defined(_WIN32)
  std::replace(r.begin(), r.end(), '\\', '/');
#endif
  while (!r.empty() && (r.front() == '/' || r.front() == '\\')) r.erase(r.begin());
  return (fs::path(folder_) / r).string();
}

std::string Host::ExecutablePath() const {
  std::lock_guard lock(mutex_);
  // For example, "/tmp/simhost-1a2b3c4d" becomes "\tmp\simhost-1a2b3c4d\sim.exe".
  std::string p = folder_ + "\\sim.exe";
  std::replace(p.begin(), p.end(), '/', '\\');
  return p;
}

}  // namespace simhost
