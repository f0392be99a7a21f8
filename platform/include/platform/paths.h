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

// Writes the bytes to the file whole, through the one whole-file writer (whole_file.h): a
// temporary file beside it under a name of its own, the old file's mode (on Windows its
// attributes) kept, a symbolic link written through to its target, and the old file left whole
// when anything fails (a full or read-only disk). Every module's file saves go through it.
bool SaveFileWhole(std::string_view path, std::string_view bytes);

// Renames `from` over `to`, replacing it in one step where the system allows.
bool ReplaceFile(std::string_view from, std::string_view to);
bool RemoveFile(std::string_view path);
bool CreateFolder(std::string_view path);  // one level; true when it exists afterwards

}  // namespace platform
