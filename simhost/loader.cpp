/*
 * Wraps the system's dynamic loader in one small interface chosen at compile time: LoadLibraryA,
 * GetProcAddress and FreeLibrary on Windows, and dlopen, dlsym and dlclose elsewhere. A library is
 * an opaque pointer that OpenLibrary returns. On failure it returns null and writes a message into
 * *error when one is given. LibrarySymbol and CloseLibrary take that pointer back, and module
 * names become file names by adding the system's suffix.
 */
#include "loader.h"

#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace simhost {

#if defined(_WIN32)

std::string ModuleFileName(const std::string& name) { return name + ".dll"; }

void* OpenLibrary(const std::string& path, std::string* error) {
  HMODULE h = LoadLibraryA(path.c_str());
  if (h == nullptr && error != nullptr) {
    *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
  }
  return reinterpret_cast<void*>(h);
}

void* LibrarySymbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string ExecutableFolder() {
  char buffer[MAX_PATH] = {};
  // n is the count of characters written, so the string is built from exactly those; on failure n
  // is 0 and the parent path comes out empty.
  DWORD n = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  return std::filesystem::path(std::string(buffer, n)).parent_path().string();
}

#else

std::string ModuleFileName(const std::string& name) { return name + ".so"; }

void* OpenLibrary(const std::string& path, std::string* error) {
  // Local binding and no sharing of symbols between modules, as separate DLLs would have.
  void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (h == nullptr && error != nullptr) {
    const char* e = dlerror();
    *error = e != nullptr ? e : ("cannot load " + path);
  }
  return h;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

std::string ExecutableFolder() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the folder is taken as the current one, ".".
  if (ec) return ".";
  return p.parent_path().string();
}

#endif

}  // namespace simhost
