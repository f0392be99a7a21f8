// Module setup, the paths of the module's files below the simulator folder, and access to the
// simulator's internal record of the user aircraft.
#pragma once

#include <cstddef>
#include <cstdint>

#include "frame/module_local.h"
#include "platform/window.h"

namespace VK_MODULE_LOCAL navcomplex {

inline constexpr std::size_t kPathSize = 260;
inline constexpr double kNotSet = 73737373.0;  // a command the autopilot has not stored yet

extern char FsRootDir[kPathSize];            // simulator folder, no trailing backslash
extern platform::WindowHandle FsMainWindow;  // window of class "FS98MAIN", or null
extern void* HostStructPtr;                  // simulator's object of the user aircraft
extern char ConfigPathBuffer[kPathSize];     // result of the latest ConfigPath

void ModuleSetup();
// The folder part of the executable's path, without the trailing backslash.
void FolderOfExecutable(const char* executable, char (&folder)[kPathSize]);
void HostStateRefresh();
// FsRootDir followed by the relative path; valid until the next call.
const char* ConfigPath(const char* relative);
// Replaces base (a full path without extension) by the first free name: base+ext, then
// base_1+ext to base_99+ext. When all 100 exist the buffer is emptied and false returned, so a
// caller never overwrites an existing file.
bool MakeFreeFileName(char* buffer, const char* extension);
// Address of record i of the aircraft record array, or null.
void* HostStructRecord(uint32_t index);
// Writes the nose-wheel steering angle (degrees) into the aircraft record, in radians.
void HostStructSetAngle(double degrees);

}  // namespace navcomplex
