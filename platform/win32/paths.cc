// Paths on Win32: the system already matches without regard to case and takes both separators.
#include "platform/paths.h"

#include <io.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/whole_file.h"
#include "windows_api.h"

namespace platform {
namespace {

// Copies the view into a std::string because the Win32 call needs a null-terminated name;
// INVALID_FILE_ATTRIBUTES comes back for a missing path and for any other failure of the query,
// and all three existence tests below treat both alike.
DWORD Attributes(std::string_view path) { return ::GetFileAttributesA(std::string(path).c_str()); }

}  // namespace

std::string ResolvePath(std::string_view path) { return std::string(path); }

bool FileExists(std::string_view path) {
  DWORD attributes = Attributes(path);
  // A path counts as a file only if it can be queried and lacks the directory bit, so a path that
  // cannot be queried is reported as absent, not as an error.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FolderExists(std::string_view path) {
  DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(std::string_view path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

std::FILE* OpenFile(std::string_view path, const char* mode) {
  // A null mode returns null at once, without reaching fopen.
  if (mode == nullptr) return nullptr;
  return std::fopen(std::string(path).c_str(), mode);
}

bool FlushFile(std::FILE* file) {
  // The order matters: fflush first moves the C runtime's buffer into the system, then _commit
  // asks the system to write it to disk. A null file, or either step failing, gives false.
  return file != nullptr && std::fflush(file) == 0 && ::_commit(::_fileno(file)) == 0;
}

// The modules' paths are in the system's code page, as the simulator hands them.
bool SaveFileWhole(std::string_view path, std::string_view bytes) {
  // An empty path, or one ending in either separator, names no file and is refused before any
  // conversion.
  if (path.empty() || path.back() == '\\' || path.back() == '/') return false;
  try {
    const int size = static_cast<int>(path.size());
    // The first call, with no buffer, only counts the UTF-16 units. The length is given
    // explicitly, so no terminator is counted and the wide string carries none.
    const int wide = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    if (wide <= 0) return false;
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    // The second call must fill exactly the counted units; any other answer is treated as failure.
    if (::MultiByteToWideChar(CP_ACP, 0, path.data(), size, text.data(), wide) != wide) {
      return false;
    }
    // The wide form lets std::filesystem::path keep the converted characters as they are, with no
    // second narrow conversion.
    return WriteFileWhole(std::filesystem::path(text), bytes);
  } catch (...) {  // memory exhausted: nothing was replaced
    return false;
  }
}

bool ReplaceFile(std::string_view from, std::string_view to) {
  // REPLACE_EXISTING lets the move overwrite `to`; WRITE_THROUGH makes the call return only once
  // the move is on disk.
  return ::MoveFileExA(std::string(from).c_str(), std::string(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool RemoveFile(std::string_view path) { return ::DeleteFileA(std::string(path).c_str()) != 0; }

bool CreateFolder(std::string_view path) {
  std::string folder(path);
  if (::CreateDirectoryA(folder.c_str(), nullptr) != 0) return true;
  // ERROR_ALREADY_EXISTS is also reported when a file holds the name, so the extra FolderExists
  // check makes that case a failure and accepts only an existing folder.
  return ::GetLastError() == ERROR_ALREADY_EXISTS && FolderExists(folder);
}

}  // namespace platform
