// Loading a module library and finding its exports.
#pragma once

#include <string>

namespace simhost {

// The file name of a module library of that name on this system ("navcomplex.so", ".dll").
std::string ModuleFileName(const std::string& name);
void* OpenLibrary(const std::string& path, std::string* error);
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);
// Folder of the running executable (native form).
std::string ExecutableFolder();

}  // namespace simhost
