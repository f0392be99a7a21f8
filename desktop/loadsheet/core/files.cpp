/*
 * Path helpers on std::filesystem that use error codes throughout, so a missing or unreadable
 * folder gives an empty or partial result instead of an exception. ResolvePath walks a relative
 * path one component at a time, ListFiles reads one folder, and AircraftFolderHint climbs the
 * parent folders.
 */
#include "files.h"

#include <algorithm>
#include <filesystem>

#include "text.h"

namespace loadsheet {

namespace fs = std::filesystem;

std::string ResolvePath(const std::string& folder, const std::string& relative) {
  fs::path result = folder;
  std::string component;
  auto append = [&](const std::string& name) {
    if (name.empty() || name == ".") return;
    std::error_code ec;
    fs::path exact = result / name;
    // The folder is searched only when the exact name is missing, and the first match in listing
    // order wins. Once a component matches nothing, result no longer names a folder, so the later
    // components are appended as given.
    if (!fs::exists(exact, ec) && fs::is_directory(result, ec)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(result, ec)) {
        if (EqualsNoCase(entry.path().filename().string(), name)) {
          result = entry.path();
          return;
        }
      }
    }
    result = exact;
  };
  // Both separators split, e.g. "\img\x.bmp" gives "img" and "x.bmp". Empty components from a
  // leading or doubled separator are skipped, and so is "."; ".." is appended as it stands.
  for (char c : relative) {
    if (c == '/' || c == '\\') {
      append(component);
      component.clear();
    } else {
      component += c;
    }
  }
  append(component);
  return result.string();
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code typeError;
    if (!entry.is_regular_file(typeError)) continue;
    // E.g. extension "bmp" matches "A.BMP".
    if (EqualsNoCase(entry.path().extension().string(), "." + extension)) {
      names.push_back(entry.path().filename().string());
    }
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Compared by lower-cased names.
    return ToLowerAscii(a) < ToLowerAscii(b);
  });
  return names;
}

std::string AircraftFolderHint(const std::string& configuredPath,
                               const std::string& programFolder) {
  std::error_code ec;
  if (!configuredPath.empty()) {
    fs::path folder = fs::absolute(fs::path(configuredPath), ec).parent_path();
    // The root alone says nothing about where the simulator is.
    while (!folder.empty() && folder != folder.root_path()) {
      if (fs::is_directory(folder, ec)) return folder.string();
      folder = folder.parent_path();
    }
  }
  if (!programFolder.empty()) {
    fs::path folder = fs::absolute(fs::path(programFolder), ec);
    while (!folder.empty()) {
      // A folder that cannot be listed is passed over, and the search goes on with its parent.
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        std::error_code typeError;
        if (EqualsNoCase(entry.path().filename().string(), "Aircraft") &&
            entry.is_directory(typeError)) {
          return entry.path().string();
        }
      }
      // The parent of the root is the root itself, so this break ends the climb after the root has
      // been searched.
      if (folder == folder.root_path()) break;
      folder = folder.parent_path();
    }
  }
  return {};
}

}  // namespace loadsheet
