/*
 * Folder and file helpers for scenarios, working on paths that the host places below its simulator
 * folder. One creates a folder tree, and the other answers a query with a file's size.
 */
#include "scenario_files.h"

#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace simhost {

bool MakeFolderBelow(const Host& host, const std::string& relative, std::string* error) {
  const fs::path folder = host.PathBelowFolder(relative);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!ec && fs::is_directory(folder, ec)) return true;
  if (error != nullptr) *error = "cannot make folder " + relative + ": " + ec.message();
  return false;
}

Answer AskFileSize(Host& host, const std::vector<Argument>& args) {
  const std::string path = platform::ResolvePath(host.PathBelowFolder(args[0].word));
  std::error_code ec;
  // A missing path, a folder or a size error each answer -1 rather than failing the query.
  if (!fs::is_regular_file(path, ec)) return Answer::Number(-1.0);
  const auto size = fs::file_size(path, ec);
  return Answer::Number(ec ? -1.0 : static_cast<double>(size));
}

}  // namespace simhost
