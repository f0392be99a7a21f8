// Files and folders below the simulator folder.
//
// The modules build Windows paths: a folder followed by relative paths with backslashes, spelled
// with any case ("Vk730m_cfg" and "vk730m_cfg" are one folder). On Win32 the system resolves them.
// On POSIX every function here takes such a path, turns backslashes into slashes and matches each
// existing component without regard to case, so both spellings reach the same file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#undef ReplaceFile  // <windows.h> maps it to the system's ReplaceFileA

namespace platform {

// Full path of the host process's executable with backslash separators, as the simulator
// reports its own ("C:\Sim\sim.exe"; on POSIX "/opt/sim/sim" reads "\opt\sim\sim").
// The host hooks' path wins when the host gives one. Empty when unknown.
std::string HostExecutablePath();

// The native path that a Windows-style path names: on POSIX, separators normalised and every
// component that exists matched without regard to case (components that do not exist are kept
// as written, so a file can be created). On Win32 the path unchanged.
std::string ResolvePath(std::string_view path);

bool FileExists(std::string_view path);    // an existing regular file
bool FolderExists(std::string_view path);  // an existing folder
bool PathExists(std::string_view path);    // a file or a folder

// fopen of the resolved path (binary modes as given).
std::FILE* OpenFile(std::string_view path, const char* mode);

// Writes what the stream holds and then what the system holds of the file to the disk (fflush,
// then fsync or _commit), so a rename that follows never replaces a file by one the disk lacks.
// False when either step fails.
bool FlushFile(std::FILE* file);

// Renames `from` over `to`, replacing it in one step where the system allows.
bool ReplaceFile(std::string_view from, std::string_view to);
bool RemoveFile(std::string_view path);
bool CreateFolder(std::string_view path);  // one level; true when it exists afterwards

}  // namespace platform
