// The operating system's part of the whole-file writer (whole_file.cc): one small function a
// call, each answering 0 or an errno. posix/whole_file.cc and win32/whole_file.cc hold them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::whole_file_system {

// What the writer needs to know of the file it replaces.
struct OldFile {
  bool exists = false;
  bool regular = false;
  bool anyoneMayWrite = false;
  uint32_t mode = 0;   // POSIX: the permission bits
  uint64_t owner = 0;  // POSIX: the user and group
  uint64_t group = 0;
  uint64_t links = 1;  // the names the file has (hard links)
  // POSIX: the file's access list as the system keeps it (the "system.posix_acl_access" extended
  // attribute), empty where the file has none: its permission bits then say all. Read apart
  // (ReadAccessList).
  std::string accessList;
  uint32_t attributes = 0;  // Windows: the file attributes
};

// A missing file is no error: old->exists stays false. The access list is not read.
int Inspect(const std::filesystem::path& path, OldFile* old);
// The access list of the file Inspect found (none where its file system keeps none); an error
// where the system refuses to tell.
int ReadAccessList(const std::filesystem::path& path, OldFile* old);
// Whether the system lets this user write the file.
int MayWrite(const std::filesystem::path& path);
// A new file that must not exist yet (EEXIST when it does), open for writing; with ownerOnly,
// only its owner may read or write it (POSIX), else it has the permissions of a new file. On
// Windows it takes the access its folder hands on, and keeps it when renamed over the old file:
// it is never open to more users than the file it becomes.
int OpenNew(const std::filesystem::path& path, int* fd, bool ownerOnly = false);
int OpenExisting(const std::filesystem::path& path, int* fd);
// The file itself (not a symbolic link), open for reading and writing, for a write in place.
int OpenForUpdate(const std::filesystem::path& path, int* fd);
// Reads the whole file from its start.
int ReadAll(int fd, std::string* content);
// The next read or write begins at the start of the file.
int Rewind(int fd);
// Writes some of the bytes (ENOSPC when the system takes none).
int WriteSome(int fd, const char* data, std::size_t size, std::size_t* written);
// The file ends after `size` bytes.
int Truncate(int fd, std::size_t size);
// The old file's owner and group; EPERM when this user may not hand them on (the file stays the
// writer's, with the old group where the writer may give it that).
int KeepOwner(int fd, const OldFile& old);
// The old file's access list on the new file (POSIX), in place of any the new file took from its
// folder; where the old file had none, a list the new file took from its folder is removed
// instead (DropAccessList). Windows: nothing to do.
int KeepAccessList(int fd, const OldFile& old);
// Removes any access list the new file took from its folder (none, or a file system that keeps
// none, is no error), so that its permission bits say all, before any of them is widened.
int DropAccessList(int fd);
// The old file's permission bits, once the access list is settled: where the new file took the
// old file's list (listKept), or the old file had none, its own bits; where it could not take
// that list, bits that give nobody more than every entry of the list did. Windows: the old file's
// attributes.
int KeepMode(int fd, const std::filesystem::path& path, const OldFile& old, bool listKept);
// The content reaches the disk.
int SyncFile(int fd);
// The file holds exactly `expected` bytes (EIO when not).
int CheckSize(int fd, std::size_t expected);
int CloseFile(int fd);
void RemoveFile(const std::filesystem::path& path);
// Replaces the old file in one step.
int RenameOver(const std::filesystem::path& from, const std::filesystem::path& to);
// The rename reaches the disk with the folder, where the system needs that done apart.
void SyncFolder(const std::filesystem::path& folder);
int ProcessId();
// Whether the system takes a file of that path: its name within the longest name, and on Windows
// the whole path within the longest path the programs' (and the simulator's) calls take.
bool PathFits(const std::filesystem::path& path);

}  // namespace platform::whole_file_system
